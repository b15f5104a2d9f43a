"""The program as `cmake --install` lays it out in a fresh prefix, run from there alone: every
file where it belongs, pictures drawn with the media module found from the installed
program, the window starting, the menu entry valid, the manual pages rendering, the one
version everywhere and the bash completion offering what the program takes.

Run by ctest (install.prefix), or: VOK_BUILD_DIR=build/release VOK_VERSION=0.1.0
/usr/bin/python3 -m pytest tests/install
"""

import os
import pathlib
import pty
import re
import select
import struct
import subprocess
import sys
import sysconfig
import time

import pytest

ROOT = pathlib.Path(__file__).resolve().parents[2]
BUILD = pathlib.Path(os.environ.get("VOK_BUILD_DIR", ROOT / "build/release"))
VERSION = os.environ.get("VOK_VERSION")

# Everything but the Python package, whose files are checked apart.
PROGRAM_FILES = {
    "bin/vok-sim",
    "bin/vok-sim-window",
    "lib/vok-sim/vok-sim-media.so",
    "share/applications/vok-sim-window.desktop",
    "share/icons/hicolor/scalable/apps/vok-sim.svg",
    "share/man/man1/vok-sim.1.gz",
    "share/man/man1/vok-sim-window.1.gz",
    "share/bash-completion/completions/vok-sim",
    "share/doc/vok-sim/changelog.gz",
    "share/doc/vok-sim/copyright",
}


@pytest.fixture(scope="session")
def prefix(tmp_path_factory):
    root = tmp_path_factory.mktemp("prefix")
    subprocess.run(["cmake", "--install", str(BUILD), "--prefix", str(root)], check=True, stdout=subprocess.DEVNULL)
    return root


@pytest.fixture(scope="session")
def elsewhere(tmp_path_factory):
    """A folder that is neither the build's nor the prefix's, with files to complete."""
    folder = tmp_path_factory.mktemp("elsewhere")
    (folder / "runs.csv").write_text("")
    (folder / "results.png").write_text("")
    return folder


def clean_environment(prefix):
    environment = {key: value for key, value in os.environ.items()
                   if key not in ("VOK_SIM_MEDIA", "PYTHONPATH", "VOK_SIM_PROGRAM")}
    environment["PATH"] = f"{prefix}/bin:/usr/bin:/bin"
    return environment


def installed(prefix):
    return {str(path.relative_to(prefix)) for path in prefix.rglob("*") if path.is_file() or path.is_symlink()}


def python_site():
    """Where Debian's /usr/bin/python3 looks for packages below /usr/local, as a path below a prefix."""
    return str(pathlib.Path(sysconfig.get_path("platlib")).relative_to("/usr/local"))


def test_every_file_is_where_it_belongs(prefix):
    files = installed(prefix)
    python = {name for name in files if name.startswith(f"{python_site()}/vok_sim/")}
    assert files - python == PROGRAM_FILES
    if not (BUILD / "python").is_dir():  # the sanitized build has no Python module to install
        assert not python, sorted(python)
        return
    names = {pathlib.PurePath(name).name for name in python}
    for part in ("__init__.py", "_core.pyi", "py.typed", "_figure_types.py", "vok-sim-media.so"):
        assert part in names, sorted(names)
    assert any(re.fullmatch(r"_core\..*\.so", name) for name in names), sorted(names)


def test_a_picture_is_drawn_from_the_prefix_alone(prefix, tmp_path):
    done = subprocess.run([prefix / "bin/vok-sim", "run", "--seed", "0", "--png", "p.png"], cwd=tmp_path,
                          env=clean_environment(prefix), capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    png = (tmp_path / "p.png").read_bytes()
    assert png.startswith(b"\x89PNG\r\n\x1a\n") and png[12:16] == b"IHDR"
    assert struct.unpack(">II", png[16:24]) == (800, 800)


def test_the_window_starts_from_the_prefix(prefix, elsewhere):
    environment = dict(clean_environment(prefix), QT_QPA_PLATFORM="offscreen")
    done = subprocess.run(["timeout", "5", prefix / "bin/vok-sim-window"], cwd=elsewhere, env=environment,
                          capture_output=True, text=True)
    assert done.returncode == 124, done.stderr  # still running when stopped: it started


def test_one_version_everywhere(prefix, elsewhere):
    shown = subprocess.run([prefix / "bin/vok-sim", "--version"], capture_output=True, text=True)
    assert shown.returncode == 0 and shown.stdout == f"vok-sim {VERSION}\n", shown
    package = prefix / python_site()
    code = "import vok_sim; print(vok_sim.__version__)"
    module = subprocess.run([sys.executable, "-c", code], cwd=elsewhere, capture_output=True, text=True,
                            env=dict(clean_environment(prefix), PYTHONPATH=str(package)))
    assert module.stdout == f"{VERSION}\n", module.stderr
    for page in ("vok-sim.1.gz", "vok-sim-window.1.gz"):  # in each manual's footer
        manual = subprocess.run(["man", "-l", prefix / "share/man/man1" / page], capture_output=True, text=True,
                                env=dict(os.environ, MANWIDTH="100", MAN_KEEP_FORMATTING=""))
        footer = manual.stdout.rstrip().splitlines()[-1]
        assert footer.startswith(f"vok-sim {VERSION} "), (page, footer)


def built_for(node, target):
    """Whether building ninja's `target` builds `node` (a path below BUILD, or a target): its
    dependents, as `ninja -t query` lists them, followed up to the target."""
    seen, waiting = {node}, [node]
    while waiting:
        queried = subprocess.run(["ninja", "-C", BUILD, "-t", "query", waiting.pop()], capture_output=True,
                                 text=True, check=True).stdout
        for dependent in queried.partition("  outputs:")[2].split():
            if dependent == target:
                return True
            if dependent not in seen and dependent not in ("|", "||"):
                seen.add(dependent)
                waiting.append(dependent)
    return False


def test_what_the_install_takes_comes_from_one_target():
    # scripts/start.sh builds vok_sim_installable and no more: every file an install copies
    # from the build must be made by it, or `cmake --install` fails after it.
    copied = set()
    for script in BUILD.rglob("cmake_install.cmake"):
        copied |= set(re.findall(r'"' + re.escape(str(BUILD)) + r'/([^"$]+)"', script.read_text()))
    copied = {path for path in copied if not path.endswith("cmake_install.cmake")}
    assert {"cli/vok-sim", "cli/vok-sim.1.gz"} <= copied, copied
    if "python/vok_sim" in copied:  # a sanitized build has no Python module
        # The package folder: what the build makes in it (the rest is copied there when configured).
        copied.remove("python/vok_sim")
        copied |= {str(made.relative_to(BUILD)) for made in (BUILD / "python/vok_sim").iterdir()
                   if made.suffix == ".so" or made.name == "_figure_types.py"}
    missing = sorted(path for path in copied if not built_for(path, "vok_sim_installable"))
    assert not missing, f"an install takes what vok_sim_installable does not build: {missing}"


def test_the_programs_and_modules_are_stripped(prefix):
    # Their debug information stays in the build; the prefix gets what runs (the Python module's
    # two where the build has it).
    compiled = ["bin/vok-sim", "bin/vok-sim-window", "lib/vok-sim/vok-sim-media.so",
                *(str(module.relative_to(prefix)) for module in (prefix / python_site() / "vok_sim").glob("*.so"))]
    for name in compiled:
        sections = subprocess.run(["readelf", "-S", "-W", prefix / name], capture_output=True, text=True, check=True)
        found = [section for section in (".symtab", ".debug_info") if f" {section} " in sections.stdout]
        assert not found, f"{name} keeps {found}"


def test_no_front_end_spells_the_version():
    # Each reads the one the build writes from project(): a copy would be left behind by the next.
    sources = subprocess.run(["git", "ls-files", "app", "cli", "python", "web", "media"], cwd=ROOT,
                             capture_output=True, text=True, check=True).stdout.split()
    literal = re.compile(rf"""["'](v|vok-sim )?{re.escape(VERSION)}["']""")
    spelled = [name for name in sources if name.endswith((".cpp", ".h", ".py", ".pyi", ".js", ".html"))
               and literal.search((ROOT / name).read_text(errors="replace"))]
    assert spelled == []


def test_the_menu_entry_is_valid_and_names_installed_files(prefix):
    entry = prefix / "share/applications/vok-sim-window.desktop"
    checked = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
    assert checked.returncode == 0 and not checked.stdout.strip(), checked.stdout
    fields = dict(line.split("=", 1) for line in entry.read_text().splitlines() if "=" in line)
    assert (prefix / "bin" / fields["Exec"]).exists()
    assert (prefix / f"share/icons/hicolor/scalable/apps/{fields['Icon']}.svg").exists()


def commands(program):
    helped = subprocess.run([program, "--help"], capture_output=True, text=True, check=True).stdout
    listed = helped.split("Subcommands:\n", 1)[1]
    return re.findall(r"^  ([a-z]+)\s", listed, flags=re.MULTILINE)


def options(program, command):
    helped = subprocess.run([program, command, "--help"], capture_output=True, text=True, check=True).stdout
    return set(re.findall(r"^\s+(?:-h,)?(--[a-z][a-z-]*)", helped, flags=re.MULTILINE))


def test_the_manual_has_a_section_for_every_command(prefix):
    page = subprocess.run(["man", "-l", prefix / "share/man/man1/vok-sim.1.gz"], capture_output=True, text=True,
                          env=dict(os.environ, MANWIDTH="100"))
    assert page.returncode == 0 and "NAME" in page.stdout and "SYNOPSIS" in page.stdout, page.stderr
    found = commands(prefix / "bin/vok-sim")
    assert len(found) >= 6
    for command in found:
        assert f"vok-sim {command}\n" in page.stdout, command
        for option in options(prefix / "bin/vok-sim", command):
            assert option in page.stdout.split(f"vok-sim {command}\n", 1)[1], (command, option)
    located = subprocess.run(["man", "-w", "vok-sim"], capture_output=True, text=True,
                             env=dict(os.environ, MANPATH=str(prefix / "share/man")))
    assert located.stdout.strip() == str(prefix / "share/man/man1/vok-sim.1.gz")


def test_the_manual_shows_each_commands_help_line_for_line(prefix):
    # As the command prints it: a reflowed page runs "Usage:" on in the line before it.
    page = subprocess.run(["man", "-l", prefix / "share/man/man1/vok-sim.1.gz"], capture_output=True, text=True,
                          env=dict(os.environ, MANWIDTH="100"), check=True).stdout
    shown = [line.strip() for line in page.splitlines() if line.strip()]
    assert [line for line in shown if "Usage:" in line and not line.startswith("Usage:")] == []
    for command in commands(prefix / "bin/vok-sim"):
        helped = subprocess.run([prefix / "bin/vok-sim", command, "--help"], capture_output=True, text=True,
                                check=True).stdout
        lines = [line.strip() for line in helped.splitlines() if line.strip()]
        start = shown.index(f"vok-sim {command}") + 1
        assert shown[start:start + len(lines)] == lines, command


def complete(prefix, folder, *words):
    """What the installed completion offers for `vok-sim WORDS`, the last word being completed."""
    script = (f'source "{prefix}/share/bash-completion/completions/vok-sim"; COMP_WORDS=(vok-sim "$@"); '
              'COMP_CWORD=$#; _vok_sim 2>/dev/null; printf "%s\\n" "${COMPREPLY[@]}"')
    done = subprocess.run(["bash", "-c", script, "bash", *words], cwd=folder, capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    return set(done.stdout.split())


def test_completion_offers_the_commands_and_each_commands_options(prefix, elsewhere):
    program = prefix / "bin/vok-sim"
    assert complete(prefix, elsewhere, "") == set(commands(program)) | {"--help", "--version"}
    for command in commands(program):
        assert complete(prefix, elsewhere, command, "--") == options(program, command), command
        assert complete(prefix, elsewhere, command, "--seed", "1", "--") == options(program, command), command


@pytest.mark.parametrize("words, offered", [
    (("run", "--mix", ""), {"W=", "S=", "E=", "N="}),
    (("compare", "--b", "S"), {"S="}),
    (("sweep", "--approach", ""), {"W", "S", "E", "N"}),
    (("plan", "--figure", "W_ca"), {"W_capacity", "W_catch_up_mean"}),
    (("run", "--png", ""), {"runs.csv", "results.png"}),
    (("batch", "--csv", "ru"), {"runs.csv"}),
    (("summarize", ""), {"runs.csv", "results.png"}),
    (("batch", "--runs", ""), set()),
    (("run", "--json", "--p"), {"--png"}),
    (("batch", "--json", "--cs"), {"--csv"}),
    (("ru",), {"run"}),
], ids=lambda case: " ".join(case) if isinstance(case, tuple) else None)
def test_completion_offers_what_a_value_can_be(prefix, elsewhere, words, offered):
    assert complete(prefix, elsewhere, *words) == offered


def typed_into_bash(prefix, folder, keys):
    """The arguments `vok-sim` is called with when `keys` are typed at an interactive bash's
    prompt with the installed completion, TAB and all: readline itself completes, so what it
    inserts, space or none, is what a user gets. The command is a function that prints them."""
    marker = "ARGUMENTS:"
    setup = (f'source "{prefix}/share/bash-completion/completions/vok-sim"\n'
             f'vok-sim() {{ printf "{marker}"; printf "<%s>" "$@"; printf "\\n"; }}\n')
    (folder / "bashrc").write_text(setup)
    leader, follower = pty.openpty()
    shell = subprocess.Popen(["bash", "--noprofile", "--rcfile", str(folder / "bashrc"), "-i"], cwd=folder,
                             stdin=follower, stdout=follower, stderr=follower, start_new_session=True,
                             env=dict(clean_environment(prefix), PS1="$ ", TERM="dumb", INPUTRC="/dev/null"))
    os.close(follower)
    seen = b""
    try:
        os.write(leader, keys.encode() + b"\n")
        end = time.monotonic() + 30
        while not re.search(rf"{marker}(<[^>\r\n]*>)*\r?\n".encode(), seen) and time.monotonic() < end:
            if select.select([leader], [], [], 1)[0]:
                try:
                    seen += os.read(leader, 4096)
                except OSError:
                    break
    finally:
        os.write(leader, b"exit\n")
        shell.wait(timeout=30)
        os.close(leader)
    called = re.search(rf"{marker}((<[^>\r\n]*>)*)\r?\n".encode(), seen)
    assert called, f"bash never ran vok-sim: {seen.decode(errors='replace')!r}"
    return re.findall(r"<([^>]*)>", called.group(1).decode())


@pytest.mark.parametrize("keys, arguments", [
    ("vok-sim run --mix W\t40/30/20", ["run", "--mix", "W=40/30/20"]),  # the shares straight after "W="
    ("vok-sim compare --b N\t10/20/30", ["compare", "--b", "N=10/20/30"]),
    ("vok-sim ru\t--seed 1", ["run", "--seed", "1"]),  # a whole word gets its space
    ("vok-sim sweep --approach S\t--runs 2", ["sweep", "--approach", "S", "--runs", "2"]),
], ids=["mix", "compare-b", "command", "approach"])
def test_completion_in_bash_leaves_the_cursor_where_typing_goes_on(prefix, elsewhere, keys, arguments):
    assert typed_into_bash(prefix, elsewhere, keys) == arguments
