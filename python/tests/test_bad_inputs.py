"""The shared table of hostile values (tests/data/bad_inputs.json), against the module: every
value of every parameter Python takes raises TypeError or ValueError naming the parameter."""

import inspect
import json
import pathlib

import pytest

import vok_sim

TABLE = json.loads((pathlib.Path(__file__).resolve().parents[2] / "tests" / "data" / "bad_inputs.json").read_text())
MIXES = {"mixes", "a", "b"}
FACTORS = {"factors"}

# Each request as Python asks it; written out here, as a user would call it.
CALLS = {
    "run": lambda kw: vok_sim.run(**kw),
    "picture": lambda kw: vok_sim.frame(kw.pop("seed", 1), kw.pop("frame"), **kw),
    "batch": lambda kw: vok_sim.batch(**kw),
    "sweep": lambda kw: vok_sim.sweep(**kw),
    "compare": lambda kw: vok_sim.compare(**kw),
    "design": lambda kw: vok_sim.design(**kw),
    "plan": lambda kw: vok_sim.plan(**kw),
    "summarize": lambda kw: vok_sim.summarize(**kw),
}


def typed(key, text):
    """A text of the table as Python gives it: its JSON value where it reads as one with no space
    around it, a mix as {approach: shares}, any other text as str."""
    if key in MIXES or key in FACTORS:
        approach, _, shares = text.partition("=")
        return {approach: shares}
    if text != text.strip():
        return text
    try:
        return json.loads(text)
    except ValueError:
        return text


def cases():
    for case in TABLE["cases"]:
        if "python" in case["in"]:
            context = case.get("context", TABLE["context"][case["request"]])
            for value in case["values"]:
                yield pytest.param(case["request"], case["parameter"], value, context,
                                   id=f"{case['request']}-{case['parameter']}-{value!r}")


@pytest.mark.parametrize("request_name, parameter, value, context", cases())
def test_every_hostile_value_raises_naming_its_parameter(request_name, parameter, value, context):
    arguments = {key: typed(key, text) for key, text in context.items() if key != parameter}
    arguments[parameter] = typed(parameter, value)
    with pytest.raises((TypeError, ValueError)) as refused:
        CALLS[request_name](arguments)
    assert str(refused.value).startswith(parameter), str(refused.value)


# Each request's function, for an argument given both by position and by name.
FUNCTIONS = {"run": vok_sim.run, "picture": vok_sim.frame, "batch": vok_sim.batch, "sweep": vok_sim.sweep,
             "compare": vok_sim.compare, "plan": vok_sim.plan, "design": vok_sim.design}


def twice_cases():
    for case in TABLE["given_twice"]:
        if "python" in case["in"]:
            yield pytest.param(case["request"], case["parameter"], case["values"],
                               TABLE["context"][case["request"]], id=f"{case['request']}-{case['parameter']}")


@pytest.mark.parametrize("request_name, parameter, values, context", twice_cases())
def test_an_argument_given_twice_raises_naming_it(request_name, parameter, values, context):
    function = FUNCTIONS[request_name]
    named = {key: typed(key, text) for key, text in context.items() if key != parameter}
    # The positional arguments up to the parameter: the context's, else their defaults.
    positional = []
    for key, declared in inspect.signature(function).parameters.items():
        if key == parameter:
            break
        positional.append(named.pop(key) if key in named else None if declared.default is declared.empty
                          else declared.default)
    first, second = (typed(parameter, value) for value in values)
    with pytest.raises(TypeError) as refused:
        function(*positional, first, **named, **{parameter: second})
    assert f"'{parameter}'" in str(refused.value), str(refused.value)


@pytest.mark.parametrize("case", TABLE["study_files"], ids=[json.dumps(c["file"]) for c in TABLE["study_files"]])
def test_every_bad_study_file_raises_naming_its_key(tmp_path, case):
    path = tmp_path / "bad.json"
    path.write_text(json.dumps(case["file"]))
    key = case.get("python_key", case["key"])
    for given in (path, case["file"]):
        with pytest.raises((TypeError, ValueError)) as refused:
            vok_sim.study(given)
        assert str(refused.value).startswith(key), str(refused.value)
