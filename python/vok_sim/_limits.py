"""The library's limits in the docstrings of the package's functions, which name them as
{last_seed}, {most_runs}, {most_threads} and {frames}: the numbers come from vok_sim._core, so
that help() says what the library checks."""

from __future__ import annotations

from typing import Callable, TypeVar

from . import _core

_LIMITS = _core.vocabulary()["limits"]

# Each name a docstring may hold, and how the docstring writes its number.
_SPELLED = {
    "{last_seed}": f"{_LIMITS['last_seed']}",
    "{most_runs}": f"{_LIMITS['most_runs']:,}",
    "{most_threads}": f"{_LIMITS['most_threads']}",
    "{frames}": f"{_LIMITS['frames']}",
}

Documented = TypeVar("Documented", bound=Callable[..., object])


def with_limits(function: Documented) -> Documented:
    """`function`, its docstring with the library's limits in place of their names."""
    if function.__doc__:  # python -OO drops docstrings
        for name, number in _SPELLED.items():
            function.__doc__ = function.__doc__.replace(name, number)
    return function
