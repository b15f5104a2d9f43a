"""The worked notebook runs from top to bottom, on a kernel of this Python."""

import json
import subprocess
import sys

import pytest

from conftest import ROOT

nbformat = pytest.importorskip("nbformat")
nbclient = pytest.importorskip("nbclient")


# Said by an extra last cell: the notebook's verdict on each figure of its comparison.
VERDICTS_CELL = ('import json as _json\n'
                 'print("verdicts:", _json.dumps({f: bool(s) for f, s in zip(diff["figure"], diff["significant"])}),'
                 ' "p below alpha:", _json.dumps(bool(((diff["p"] < 1 - diff.attrs["confidence"]) =='
                 ' diff["significant"])[diff["p"].notna()].all())))')


def marked_significant(table):
    """The figures `vok-sim compare` marks with * in its table."""
    rows = table.split("\n\n", 1)[1].splitlines()[1:]
    return {row.split()[0]: row.endswith(" *") for row in rows if row.strip()}


def test_the_study_notebook_runs_and_draws_its_plots(tmp_path, monkeypatch, vok_sim_program):
    # A python3 kernel of this very interpreter, found before any other.
    kernel = tmp_path / "jupyter" / "kernels" / "python3"
    kernel.mkdir(parents=True)
    (kernel / "kernel.json").write_text(json.dumps({
        "argv": [sys.executable, "-m", "ipykernel_launcher", "-f", "{connection_file}"],
        "display_name": "Python 3", "language": "python"}))
    monkeypatch.setenv("JUPYTER_PATH", str(tmp_path / "jupyter"))
    monkeypatch.setenv("PYDEVD_DISABLE_FILE_VALIDATION", "1")

    notebook = nbformat.read(ROOT / "examples" / "study.ipynb", as_version=4)
    for cell in notebook.cells:
        if cell.cell_type == "code":
            cell.outputs = []  # only what this run makes counts
    notebook.cells.append(nbformat.v4.new_code_cell(VERDICTS_CELL))
    client = nbclient.NotebookClient(notebook, kernel_name="python3", timeout=300,
                                     resources={"metadata": {"path": str(tmp_path)}})
    client.execute()  # raises CellExecutionError on the first cell that fails

    outputs = [output for cell in notebook.cells if cell.cell_type == "code" for output in cell.outputs]
    assert not [output for output in outputs if output.output_type == "error"]
    pictures = [output for output in outputs if "image/png" in output.get("data", {})]
    assert len(pictures) == 4  # the results picture, the histograms, the comparison, the sweep
    printed = "".join(output.get("text", "") for output in outputs if output.output_type == "stream")
    assert "the batch: True" in printed and "the runs: True" in printed
    # The notebook's verdicts are the command's marks, and its p-values agree with them.
    verdicts, _, agree = printed.split("verdicts: ", 1)[1].partition(" p below alpha: ")
    table = subprocess.run([vok_sim_program, "compare", "--b", "W=60/20/13", "--runs", "1000", "--seed", "1"],
                           capture_output=True, text=True, check=True).stdout
    assert json.loads(verdicts) == marked_significant(table)
    assert json.loads(agree.split()[0]) is True
