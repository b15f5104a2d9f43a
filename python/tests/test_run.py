"""A Run travels and explains itself: it pickles, shows its seed and capacities, gives the same
bytes for the same run, and cannot be made half-filled."""

import copy
import pickle
import re

import numpy as np
import pytest

import vok_sim


def assert_same_run(a, b):
    assert (a.seed, a.frame_number, a.figures) == (b.seed, b.frame_number, b.figures)
    for letter in vok_sim.APPROACHES:
        assert a.catch_up[letter].dtype == np.int32 and np.array_equal(a.catch_up[letter], b.catch_up[letter])
        for movement, positions in a.positions[letter].items():
            assert positions.dtype == np.longdouble
            assert positions.tobytes() == b.positions[letter][movement].tobytes(), (letter, movement)


@pytest.mark.parametrize("stop_at_frame", [None, 600])
def test_a_run_pickles_and_copies_exactly(stop_at_frame):
    run = vok_sim.run(41, mixes={"E": (0, 100, 0)}, stop_at_frame=stop_at_frame)
    for protocol in (2, pickle.HIGHEST_PROTOCOL):
        assert_same_run(pickle.loads(pickle.dumps(run, protocol)), run)
    assert_same_run(copy.deepcopy(run), run)
    assert pickle.loads(pickle.dumps(vok_sim.run)) is vok_sim.run


def test_equal_runs_give_equal_bytes_with_zero_padding():
    first, again = vok_sim.run(3), vok_sim.run(3)
    assert_same_run(first, again)
    for letter in vok_sim.APPROACHES:
        for positions in first.positions[letter].values():
            padding = positions.view(np.uint8).reshape(len(positions), -1)[:, 10:]
            assert not padding.any()


def test_the_repr_shows_the_seed_and_the_capacities():
    run = vok_sim.run(48213377, stop_at_frame=1500)
    shown = re.fullmatch(r"<vok_sim\.Run seed=48213377 frame_number=1500 capacity "
                         r"W=(\d+) S=(\d+) E=(\d+) N=(\d+) vehicles per hour>", repr(run))
    assert shown, repr(run)
    assert [int(c) for c in shown.groups()] == [run.figures[f"{a}_capacity"] for a in vok_sim.APPROACHES]


@pytest.mark.parametrize(
    "make",
    [lambda: vok_sim.Run(), lambda: vok_sim.Run.__new__(vok_sim.Run), lambda: object.__new__(vok_sim.Run)],
    ids=["call", "__new__", "object.__new__"],
)
def test_no_run_can_be_made_unfilled(make):
    with pytest.raises(TypeError):
        make()


def good_state():
    return vok_sim.run(5).__reduce__()[1][0]


@pytest.mark.parametrize(
    "state",
    [
        (),
        lambda s: (-1, *s[1:]),
        lambda s: (2**70, *s[1:]),
        lambda s: (s[0], 2002, *s[2:]),
        lambda s: (*s[:2], s[2][:-1], *s[3:]),
        lambda s: (*s[:2], ("many",) + s[2][1:], *s[3:]),
        lambda s: (*s[:3], tuple(c.astype(np.int64) for c in s[3]), s[4]),
        lambda s: (*s[:4], s[4].astype(np.float64)),
        lambda s: (*s[:4], s[4][:, :, :50]),
    ],
    ids=["empty", "seed", "huge seed", "frame", "figures missing", "figure of another type", "catch-ups", "positions",
         "positions cut"],
)
def test_a_state_that_is_no_runs_is_refused(state):
    with pytest.raises(ValueError, match="^not the pickled state of a vok_sim.Run"):
        vok_sim._core._run_from_state(state(good_state()) if callable(state) else state)


def test_every_figure_is_explained():
    assert list(vok_sim.FIGURE_INFO) == list(vok_sim.FIGURES)
    arrays = vok_sim.batch(10, seed=1)
    for name, info in vok_sim.FIGURE_INFO.items():
        assert info.kind in ("count", "capacity", "mean")
        assert info.unit in ("vehicles", "spaces", "vehicles per hour", "pixels")
        assert arrays[name].dtype == (np.float64 if info.kind == "mean" else np.int32), name
        assert len(info.meaning) > 20 and "\n" not in info.meaning
    # The units the plots print, and the command line's tables.
    assert vok_sim.FIGURE_INFO["W_capacity"].unit == "vehicles per hour"
    assert vok_sim.FIGURE_INFO["N_spaces"].unit == vok_sim.FIGURE_INFO["access_up"].unit == "spaces"
    assert vok_sim.FIGURE_INFO["E_catch_up_mean"].unit == "pixels"
    assert "S" in vok_sim.FIGURE_INFO["access_right"].meaning  # S's right-turners join W's lane


def test_frames_of_one_run_are_the_frames_one_by_one():
    asked = [1500, 3, 1500, 700]
    pictures = vok_sim.frames(7, asked, mixes={"W": (60, 20, 13)})
    assert len(pictures) == len(asked)
    for frame, picture in zip(asked, pictures):
        assert np.array_equal(picture, vok_sim.frame(7, frame, mixes={"W": (60, 20, 13)})), frame


@pytest.mark.parametrize("frames, error, message", [
    ([1, 2001], ValueError, "frames: must be a whole number from 1 to 2000, got 2001"),
    ("12", TypeError, "frames: must be a list of frames, got str"),
    (b"\x05", TypeError, "frames: must be a list of frames, got bytes"),
    ({5, 6}, TypeError, "frames: must be a list of frames, got set"),
    ([1.5], TypeError, "frames: must be a whole number, got float"),
])
def test_frames_refuse_by_name(frames, error, message):
    with pytest.raises(error) as refused:
        vok_sim.frames(1, frames)
    assert str(refused.value) == message
