"""vok_sim.distributed on a local Dask cluster of two worker processes."""

import numpy as np
import pytest
from dask.distributed import Client, LocalCluster

import vok_sim
import vok_sim.distributed


@pytest.fixture(scope="module")
def client():
    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True, dashboard_address=None) as cluster:
        with Client(cluster) as client:
            yield client


def test_a_distributed_batch_is_the_local_batch(client):
    mixes = {"W": (60, 20, 13), "E": (0, 100, 0)}
    spread = vok_sim.distributed.batch(client, 12_345, 99, mixes=mixes, chunk_size=1000)
    local = vok_sim.batch(12_345, 99, mixes=mixes)
    assert list(spread) == list(local)
    for name in local:
        assert spread[name].dtype == local[name].dtype
        assert np.array_equal(spread[name], local[name], equal_nan=True), name


def test_bad_arguments_are_refused_before_the_cluster_sees_them(client):
    with pytest.raises(ValueError, match="^runs: must be a whole number from 1 to 1000000, got 0$"):
        vok_sim.distributed.batch(client, 0, 1)
    with pytest.raises(ValueError, match="^chunk_size: must be 1 or more, got 0$"):
        vok_sim.distributed.batch(client, 10, 1, chunk_size=0)


def test_runs_travel_to_process_workers_and_back(client):
    seeds = [7, 8, 48213377]
    spread = client.gather(client.map(vok_sim.run, seeds, stop_at_frame=1200))
    for run, seed in zip(spread, seeds):
        alone = vok_sim.run(seed, stop_at_frame=1200)
        assert repr(run) == repr(alone) and run.figures == alone.figures
        assert run.positions["W"]["exit"].tobytes() == alone.positions["W"]["exit"].tobytes()


def test_a_distributed_batch_without_a_seed_draws_one(client):
    spread = vok_sim.distributed.batch(client, 3000, None, chunk_size=1000)
    first = int(spread["seed"][0])
    assert np.array_equal(spread["seed"], np.arange(first, first + 3000))
    assert np.array_equal(spread["W_capacity"], vok_sim.batch(3000, first)["W_capacity"])


def test_a_distributed_design_is_the_local_design(client):
    import json

    cases = [
        # A grid with skipped points and a frontier, and a hypercube; the points cut unevenly.
        (lambda: {"W.straight": range(0, 101, 25), "S.right": "0:70:35"},
         dict(runs=40, seed=5, limit="W_fall_back<=3"), 4),
        # An iterator's levels are read once, on this machine.
        (lambda: {"W.straight": "0:100:1", "E.right": "0:40:1", "N.straight": iter(range(10, 91))},
         dict(runs=30, seed=8, lhs=13, mixes={"S": (50, 25, 20)}), 1),
    ]
    for factors, rest, chunk in cases:
        spread = vok_sim.distributed.design(client, factors(), **rest, chunk_size=chunk)
        local = vok_sim.design(factors(), **rest)
        assert json.dumps(spread) == json.dumps(local)
        assert spread["points"] and (spread["skipped"] or spread["lhs"])
        frame = vok_sim.distributed.design(client, factors(), **rest, chunk_size=chunk, as_frame=True)
        assert frame.equals(vok_sim.design(factors(), **rest, as_frame=True))


def test_a_distributed_design_without_a_seed_draws_one_for_every_point(client):
    spread = vok_sim.distributed.design(client, {"N.exit": [0, 10, 20]}, runs=25, chunk_size=1)
    local = vok_sim.design({"N.exit": [0, 10, 20]}, runs=25, seed=spread["first_seed"])
    assert spread == local


def test_a_distributed_design_refuses_what_the_local_one_does_before_the_cluster_sees_it(client):
    for bad, parameter in [({"factors": {"W.sideways": "0:100:10"}}, "factors"),
                           ({"factors": {"W.straight": "0:100:10"}, "runs": 0}, "runs"),
                           ({"factors": {"W.straight": "0:100:10"}, "limit": "W_fall_back<5"}, "limit")]:
        with pytest.raises(ValueError) as local:
            vok_sim.design(**bad)
        with pytest.raises(ValueError) as spread:
            vok_sim.distributed.design(client, **bad)
        assert str(spread.value) == str(local.value) and str(local.value).startswith(parameter)
    with pytest.raises(ValueError, match="^chunk_size: must be 1 or more, got 0$"):
        vok_sim.distributed.design(client, {"W.straight": "0:100:50"}, runs=2, seed=1, chunk_size=0)
    with pytest.raises(TypeError, match="^chunk_size: must be a whole number, got float$"):
        vok_sim.distributed.design(client, {"W.straight": "0:100:50"}, runs=2, seed=1, chunk_size=1.5)
