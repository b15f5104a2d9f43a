"""The shared table of hostile values (tests/data/bad_inputs.json) against the page: every case
the page's script takes must reject naming the option as the script spells it; every case a
link takes must show one error line naming the link's name and run nothing."""

import json
import pathlib
import re
import urllib.parse

import pytest

TABLE = json.loads((pathlib.Path(__file__).resolve().parents[1] / "data" / "bad_inputs.json").read_text())

# The link's names of a window's parameters: the new one, then the one older links give it.
LINK_NAMES = {"seed": ["seed"], "stop_at_frame": ["stopAtFrame", "stop"],
              "pause_at_frame": ["pauseAtFrame", "frame"], "speed": ["speed"]}

# The table's texts as the page's script would give them: a text that is the JSON of a value
# (as JSON.stringify writes it) is that value, any other text is a string.
AS_GIVEN = ("const asGiven = (text) => { try { const value = JSON.parse(text);"
            " return JSON.stringify(value) === text ? value : text; } catch (_) { return text; } };")


def camel(key):
    head, *rest = key.split("_")
    return head + "".join(part.capitalize() for part in rest)


def cases(front_end):
    for case in TABLE["cases"]:
        if front_end in case["in"]:
            context = case.get("context", TABLE["context"][case["request"]])
            yield case["request"], case["parameter"], context, case["values"]


# The keys whose "NAME=VALUE" texts are maps to the page's script: the mixes by approach, a
# design's factors by share.
MAP_KEYS = ("mixes", "a", "b", "factors")


def with_value(context, parameter, value):
    """The arguments of a case as texts by key, a mix "W=40/30" as {"mixes": {"W": "40/30"}}."""
    arguments = {key: text for key, text in context.items() if key != parameter}
    arguments[parameter] = value
    for key in MAP_KEYS:
        if key in arguments and "=" in arguments[key]:
            name, _, text = arguments[key].partition("=")
            arguments[key] = {name: text}
    return arguments


SCRIPT_CASES = [(request, parameter, context, values) for request, parameter, context, values in cases("page")]


# One page for all the cases: each case's good call after its refusals shows the page goes on,
# and the next case starts where it left off.
@pytest.mark.parametrize("request_name, parameter, context, values", SCRIPT_CASES,
                         ids=[f"{r}-{p}" for r, p, _, _ in SCRIPT_CASES])
def test_script_rejects_naming_the_option(script_page, request_name, parameter, context, values):
    assert request_name in ("run", "batch", "sweep", "compare", "design", "plan"), \
        f"the page's script offers no {request_name}"
    named = camel(parameter)
    wrong = []
    for value in values:
        arguments = {camel(key): text for key, text in with_value(context, parameter, value).items()}
        rejected = script_page.rejection(
            request_name,
            f"(() => {{ {AS_GIVEN} const given = args[0]; const options = {{}};"
            "  for (const [key, text] of Object.entries(given))"
            "    options[key] = typeof text === 'string' ? asGiven(text)"
            "        : Object.fromEntries(Object.entries(text).map(([k, t]) => [k, asGiven(t)]));"
            "  return options; })()", arguments)
        if rejected is None:
            wrong.append(f"{value!r}: resolved")
            continue
        message, spelled = rejected
        if not re.match(rf"{re.escape(named)}[.:]", message) or "\n" in message or not spelled.startswith(named):
            wrong.append(f"{value!r}: {message!r} (parameter {spelled!r}) does not name {named}")
    assert not wrong, f"vokSim.{request_name} with a bad {named}:\n  " + "\n  ".join(wrong)
    good = {"run": {"seed": 1}, "batch": {"runs": 10, "seed": 0},
            "sweep": {"approach": "W", "straight": "0:100:50", "runs": 2, "seed": 1},
            "compare": {"runs": 4, "seed": 1, "b": {"W": "60/20/13"}},
            "design": {"factors": {"W.straight": "0:100:50"}, "runs": 2, "seed": 1},
            "plan": {"halfWidth": 1000, "seed": 1, "maxRuns": 20}}[request_name]
    assert script_page.call(f"return window.vokSim.{request_name}(arguments[0]);", good), \
        "a good call failed after them"


def link_cases():
    for _, parameter, context, values in cases("link"):
        for value in values:
            if parameter == "mixes":
                letter, _, mix = value.partition("=")
                yield letter, mix
            else:
                for name in LINK_NAMES[parameter]:
                    yield name, value


LINK_CASES = list(link_cases())


@pytest.mark.parametrize("name, value", LINK_CASES, ids=[f"{n}={v}" for n, v in LINK_CASES])
def test_link_shows_one_line_naming_it_and_runs_nothing(page, name, value):
    page.open(f"S=100/0/0&{urllib.parse.quote(name)}={urllib.parse.quote(value, safe='/')}&start")
    line = page.text("error")
    assert line and "\n" not in line, f"not one line: {line!r}"
    assert re.match(rf"{re.escape(name)}:", line), f"{line!r} does not name {name}"
    status = page.status()
    assert status["state"] == "idle" and status["runs_started"] == 0 and status["starts_handled"] == 0, status
    assert page.mix_editors()["S"]["straight"] == 40, "a setting of the bad address was applied"


def twice_link_cases():
    for case in TABLE["given_twice"]:
        if "link" in case["in"]:
            if case["parameter"] == "mixes":
                pairs = [value.partition("=")[::2] for value in case["values"]]
            else:
                pairs = [(LINK_NAMES[case["parameter"]][0], value) for value in case["values"]]
            yield pytest.param(pairs, id=f"{case['parameter']}-twice")


@pytest.mark.parametrize("pairs", list(twice_link_cases()))
def test_link_naming_a_parameter_twice_shows_one_line_naming_it_and_runs_nothing(page, pairs):
    page.open("S=100/0/0&" + "&".join(f"{name}={urllib.parse.quote(value, safe='/')}" for name, value in pairs)
              + "&start")
    name = pairs[0][0]
    line = page.text("error")
    assert line and "\n" not in line, f"not one line: {line!r}"
    assert re.match(rf"{re.escape(name)}\W", line) and "twice" in line, f"{line!r} does not name {name} twice"
    status = page.status()
    assert status["state"] == "idle" and status["runs_started"] == 0 and status["starts_handled"] == 0, status
    assert page.mix_editors()["S"]["straight"] == 40, "a setting of the bad address was applied"
