"""The library's vocabulary in the package's docstrings and constants: a docstring names a
limit or a default as {last_seed}, {default_mix}, {compare_runs}, ... and the words come from
vok_sim._core, so that help() says what the library checks and takes."""

from __future__ import annotations

from typing import Any, Callable, TypeVar, overload

from . import _core

_VOCABULARY = _core.vocabulary()
_LIMITS = _VOCABULARY["limits"]

APPROACHES: tuple[str, ...] = tuple(approach["letter"] for approach in _VOCABULARY["approaches"])


def _default(request: str, key: str) -> Any:
    return next(p["default"] for p in _VOCABULARY["requests"][request] if p["key"] == key)


def _or_list(words: list[str]) -> str:
    return ", ".join(words[:-1]) + " or " + words[-1]


# The sweep's shares by default, FROM:TO:STEP.
_STRAIGHT = _default("sweep", "straight")
_FROM, _TO, _STEP = (int(part) for part in _STRAIGHT.split(":"))

# Each name a docstring may hold, and how the docstring writes it.
_SPELLED = {
    "{last_seed}": f"{_LIMITS['last_seed']}",
    "{most_runs}": f"{_LIMITS['most_runs']:,}",
    "{most_threads}": f"{_LIMITS['most_threads']}",
    "{frames}": f"{_LIMITS['frames']}",
    "{picture_shape}": f"({_LIMITS['picture']['height']}, {_LIMITS['picture']['width']}, 3)",
    "{approach_letters}": ", ".join(APPROACHES),
    "{approaches}": _or_list([f'"{letter}"' for letter in APPROACHES]),
    "{default_mix}": str(tuple(_VOCABULARY["defaults"]["mix"])),
    "{threads}": _default("batch", "threads"),
    "{straight}": f'"{_STRAIGHT}"',
    "{straight_range}": f"range({_FROM}, {_TO + 1}, {_STEP})",
    "{straight_words}": f"{_FROM} to {_TO} by {_STEP}",
    "{sweep_runs}": _default("sweep", "runs"),
    "{design_runs}": _default("design", "runs"),
    "{compare_runs}": _default("compare", "runs"),
    "{compare_confidence}": _default("compare", "confidence"),
    "{plan_confidence}": _default("plan", "confidence"),
    "{pilot}": _default("plan", "pilot"),
    "{study_format}": f"{_VOCABULARY['study_file']['format']}",
    "{max_runs}": f"{int(_default('plan', 'max_runs')):,}",
}


@overload
def filled(text: str) -> str: ...


@overload
def filled(text: None) -> None: ...


def filled(text: str | None) -> str | None:
    """`text` with the library's words in place of their names; None (python -OO) stays None."""
    if text:
        for name, words in _SPELLED.items():
            text = text.replace(name, words)
    return text


Documented = TypeVar("Documented", bound=Callable[..., object])


def with_vocabulary(function: Documented) -> Documented:
    """`function`, its docstring with the library's words in place of their names."""
    function.__doc__ = filled(function.__doc__)
    return function
