"""The README's option tables against the library's request tables: every parameter of a
command is in its table, every option of a table is the command's, and where a row states a
default or a range, it is the library's. The parameters come from vok_sim's vocabulary; the
command's other options (--json, --video, --fps, ...) from its help.

Run by ctest (readme.commands), with the build's vok-sim first on the PATH and its module on
PYTHONPATH (see test_readme.py)."""

import pathlib
import re
import subprocess

import pytest

import vok_sim

ROOT = pathlib.Path(__file__).resolve().parents[2]
README = (ROOT / "README.md").read_text()
VOCABULARY = vok_sim._core.vocabulary()["requests"]

# The library's requests each command reads ("run" draws pictures too).
REQUESTS = {"run": ("run", "picture"), "batch": ("batch",), "sweep": ("sweep",), "plan": ("plan",),
            "compare": ("compare",), "design": ("design",)}
# The parameters the command line takes under another name.
REPEATED = {"mixes": "--mix", "figures": "--figure", "factors": "--factor"}


def option_of(key):
    return REPEATED.get(key, "--" + key.replace("_", "-"))


def tables():
    """(command, [(line, options, meaning)]) of every option table, by the section it is in."""
    command, found = None, {}
    for number, line in enumerate(README.splitlines(), 1):
        heading = re.match(r"#+ .*`vok-sim ([a-z]+)", line)
        if line.startswith("#"):
            command = heading.group(1) if heading else None
        cells = [cell.strip() for cell in line.strip("|").split(" | ")] if line.startswith("| `--") else []
        if command and len(cells) == 2:
            found.setdefault(command, []).append((number, re.findall(r"`(--[a-z-]+)", cells[0]), cells[1]))
    return found


TABLES = tables()


def unthousanded(text):
    return re.sub(r"(?<=\d),(?=\d{3})", "", text)


def parameters(command):
    return {option_of(p["key"]): p for request in REQUESTS[command] for p in VOCABULARY[request]}


def help_lines(command):
    """The command's help, by option: its line."""
    shown = subprocess.run(["vok-sim", command, "--help"], capture_output=True, text=True, check=True).stdout
    return {found.group(1): line for line in shown.splitlines() if (found := re.match(r"\s+(--[a-z-]+)", line))}


def test_every_command_with_parameters_has_its_table():
    assert sorted(TABLES) == sorted(REQUESTS)


@pytest.mark.parametrize("command", sorted(REQUESTS))
def test_a_table_names_every_parameter_and_only_the_commands_options(command):
    named = {option for _, options, _ in TABLES[command] for option in options}
    assert not set(parameters(command)) - named, f"the README's {command} table lacks these"
    assert not named - set(parameters(command)) - set(help_lines(command)), f"vok-sim {command} has no such option"


@pytest.mark.parametrize("command", sorted(REQUESTS))
def test_a_tables_defaults_and_ranges_are_the_librarys(command):
    taken, shown = parameters(command), help_lines(command)
    for line, options, meaning in TABLES[command]:
        if len(options) != 1:
            continue  # "`--seed`, `--threads` | as for `batch`"
        option, = options
        if option in taken:
            default, said = taken[option]["default"] or "", taken[option]["meaning"]
        else:
            found = re.search(r"\(default: (.*)\)$", shown[option])
            default, said = found.group(1) if found else "", shown[option]
        stated = re.search(r"\(default:? ([^);]*)", meaning)
        if stated:
            # the library's default, or its start before a comma ("100, or fewer where ...")
            assert re.match(re.escape(unthousanded(stated.group(1))) + "(,|$)", default), f"README.md:{line}: {option}"
        else:
            assert not re.match(r"\d[\d.]*(,|$)", default), f"README.md:{line}: {option} takes {default}"
        for low, high in re.findall(r"(\d[\d,]*) to (\d[\d,]*)", meaning):
            stated_range = re.escape(unthousanded(f"{low} to {high}"))
            assert re.search(rf"(?<!\d){stated_range}(?!\d)", said), f"README.md:{line}: {option}"
