"""Shared fixtures: the vok-sim program of the same build, to compare the module with."""

import json
import os
import pathlib
import subprocess

import numpy as np
import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]


@pytest.fixture(scope="session")
def vok_sim_program():
    program = os.environ.get("VOK_SIM_PROGRAM", str(ROOT / "build" / "release" / "cli" / "vok-sim"))
    assert os.access(program, os.X_OK), f"build vok-sim first: {program}"
    return program


@pytest.fixture(scope="session")
def cli(vok_sim_program):
    """Runs vok-sim with arguments; returns its standard output, failing on a non-zero status."""

    def run(*args):
        done = subprocess.run([vok_sim_program, *map(str, args)], capture_output=True, text=True)
        assert done.returncode == 0, done.stderr
        return done.stdout

    return run


def exact_json(text):
    """JSON with every number as NumPy longdouble, so 80-bit positions are read exactly."""
    return json.loads(text, parse_float=np.longdouble, parse_int=np.longdouble)


@pytest.fixture(scope="session")
def cli_json(vok_sim_program):
    """Runs vok-sim with arguments and --json; returns the JSON it prints, requiring `status`."""

    def run(*args, status=0):
        done = subprocess.run([vok_sim_program, *map(str, args), "--json"], capture_output=True, text=True)
        assert done.returncode == status, done.stderr
        return json.loads(done.stdout)

    return run


def same_numbers(result, shown):
    """The same keys in the same order and the same numbers, bit for bit (JSON writes every
    double so that it reads back as the same one)."""
    return json.dumps(result) == json.dumps(shown)
