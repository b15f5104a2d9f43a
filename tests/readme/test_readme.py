"""Every example of the README runs as printed: its `vok-sim` command lines, those written in
its sentences, its Python snippets and its example script, each in a scratch folder, with
the build's vok-sim first on the PATH. Where the README shows what a command prints, the
command prints just that.

Run by ctest (readme.commands), or: PATH=build/release/cli:$PATH
PYTHONPATH=build/release/python /usr/bin/python3 -m pytest tests/readme
"""

import dataclasses
import os
import pathlib
import re
import shutil
import subprocess
import sys

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
README = (ROOT / "README.md").read_text()


@dataclasses.dataclass
class Example:
    line: int                  # in README.md
    command: str               # a shell command line, or a Python snippet
    python: bool = False
    script: bool = False       # a whole script, run as one
    shown: str | None = None   # what the README says it prints (standard output)
    refused_with: str | None = None  # what the README says it says when it refuses

    def __str__(self):
        return f"README.md:{self.line}"


def code_blocks():
    """(first line number, lines) of each indented code block, indentation removed."""
    lines = README.splitlines()
    number = 0
    while number < len(lines):
        starts = lines[number].startswith("    ") and (number == 0 or not lines[number - 1].strip())
        if not starts:
            number += 1
            continue
        block, first = [], number
        while number < len(lines) and (lines[number].startswith("    ") or not lines[number].strip()):
            block.append(lines[number][4:])
            number += 1
        while block and not block[-1].strip():
            block.pop()
        yield first + 1, block


def block_examples(first, block):
    if block[0].startswith(("import ", "from ")):
        yield Example(first, "\n".join(block), python=True)
        return
    if block[0].startswith("#!"):
        yield Example(first, "\n".join(block), script=True)  # a batch script for a cluster's scheduler
        return
    for offset, text in enumerate(block):
        if text.startswith("$ vok-sim "):  # a command with what it prints, up to the next blank-free prompt
            shown = []
            for after in block[offset + 1:]:
                if after.startswith("$ "):
                    break
                shown.append(after)
            yield Example(first + offset, text[2:], shown="\n".join(shown).rstrip() + "\n")
        elif text.startswith(("vok-sim ", "/usr/bin/python3 ")):
            yield Example(first + offset, text)


# A value of an example's option: a number, a mix, a file; anything else (`--seed S+i`,
# `--seed ...`) is a placeholder of a sentence, not an example.
VALUE = r"(\d+|[WSEN]=\d+/\d+/\d+|[\w.-]+\.(png|csv|gif|mp4))"
INLINE = re.compile(r"`(vok-sim [a-z]+(?: --[a-z-]+ " + VALUE + r")+)`(?: says `([^`]*)`)?")


def inline_examples():
    for found in INLINE.finditer(README):
        line = README.count("\n", 0, found.start()) + 1
        said = found.group(4)  # as the README wraps it
        yield Example(line, found.group(1), refused_with=" ".join(said.split()) if said else None)


def examples():
    for first, block in code_blocks():
        yield from block_examples(first, block)
    yield from inline_examples()


EXAMPLES = list(examples())


def test_the_readme_has_its_examples():
    # The parser itself: it finds the kinds of example the README holds.
    assert sum(not e.python for e in EXAMPLES) >= 15
    assert sum(e.python for e in EXAMPLES) == 2
    assert sum(e.script for e in EXAMPLES) == 1
    assert any(e.shown for e in EXAMPLES) and any(e.refused_with for e in EXAMPLES)


@pytest.fixture
def scratch(tmp_path):
    """A folder with what the examples read: the examples, and two shards of a batch."""
    shutil.copytree(ROOT / "examples", tmp_path / "examples")
    for k in (1, 2):
        subprocess.run(["vok-sim", "batch", "--runs", "1000", "--seed", "1", "--shard", f"{k}/2", "--csv",
                        f"shard-{k}.csv"], cwd=tmp_path, check=True, stdout=subprocess.DEVNULL)
    return tmp_path


def slurm_task(script):
    """The variables Slurm gives the first task of the script's job array (its #SBATCH lines)."""
    options = dict(re.findall(r"^#SBATCH --([a-z-]+)=(\S+)", script, re.MULTILINE))
    return {"SLURM_ARRAY_TASK_ID": re.match(r"\d+", options["array"])[0],
            "SLURM_CPUS_PER_TASK": options.get("cpus-per-task", "1")}


@pytest.mark.parametrize("example", EXAMPLES, ids=str)
def test_the_example_runs_as_printed(example, scratch):
    environment = None
    if example.python:
        (scratch / "example.py").write_text(example.command)
        arguments = [sys.executable, "example.py"]
    elif example.script:
        (scratch / "example.sh").write_text(example.command + "\n")
        arguments = ["bash", "example.sh"]
        environment = {**os.environ, **slurm_task(example.command)}
    else:
        arguments = ["bash", "-c", example.command]
    done = subprocess.run(arguments, cwd=scratch, capture_output=True, text=True, timeout=600, env=environment)
    if example.refused_with:
        assert done.returncode == 2, f"{example}: {example.command}\n{done.stderr}"
        assert example.refused_with in done.stderr, f"{example}: {example.command}"
        return
    assert done.returncode == 0, f"{example}: {example.command}\n{done.stderr}"
    if example.script:  # each file the script names is there, whole: vok-sim summarize reads it
        written = [scratch / re.sub(r"\$(\w+)", lambda v: environment[v[1]], name)
                   for name in re.findall(r'--csv "([^"]+)"', example.command)]
        assert written and all(f.is_file() for f in written), f"{example}: {written}"
        summarized = subprocess.run(["vok-sim", "summarize", *map(str, written)], capture_output=True, text=True)
        assert summarized.returncode == 0, f"{example}: {summarized.stderr}"
    if example.shown is not None:
        assert done.stdout == example.shown, f"{example}: {example.command}"


def test_every_interpreter_the_readme_starts_is_debians():
    # A python3 first on PATH may be another interpreter, which does not see Debian's packages.
    started = [(README.count("\n", 0, found.start()) + 1, found[0])
               for found in re.finditer(r"(?<![/\w.-])python3 (?:-[mc] |\S+\.py)", README)]
    assert not started, f"README.md starts python3 without /usr/bin/: {started}"


def test_mypy_strict_accepts_the_python_examples(tmp_path):
    # As a user's own code: the package's types, checked strictly, from the build or installed.
    for number, example in enumerate(e for e in EXAMPLES if e.python):
        (tmp_path / f"example_{number}.py").write_text(example.command)
    package = pathlib.Path(__import__("vok_sim").__file__).parent.parent
    environment = dict(os.environ)
    if package.name not in ("site-packages", "dist-packages"):
        environment["MYPYPATH"] = str(package)
    checked = subprocess.run([sys.executable, "-m", "mypy", "--strict", "--config-file", str(ROOT / "pyproject.toml"),
                              "--no-error-summary", "--cache-dir", str(tmp_path / "cache"),
                              *sorted(map(str, tmp_path.glob("example_*.py")))],
                             capture_output=True, text=True, env=environment, cwd=tmp_path)
    assert checked.returncode == 0, checked.stdout + checked.stderr


def test_vok_sim_comes_from_the_build():
    found = shutil.which("vok-sim")
    assert found and os.path.samefile(found, os.environ.get("VOK_SIM_PROGRAM", found)), found
