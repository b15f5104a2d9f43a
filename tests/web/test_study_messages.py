"""What crosses between the page, its module and its study workers: requests of vok_call and
the module's replies, its errors as they are."""

# A worker of the page's, given requests as the page gives them: its replies, in order.
ASK_A_WORKER = """
const [requests, compileFirst] = arguments;
const worker = new Worker('study_worker.js');
const replies = [];
// The page compiles the module once and hands it to each worker before any request.
if (compileFirst) worker.postMessage(await WebAssembly.compile(await (await fetch('vok_sim_web.wasm')).arrayBuffer()));
await new Promise((resolve, reject) => {
  // A worker that never answers fails the test instead of holding it.
  setTimeout(() => reject(new Error(`the worker answered ${replies.length} of ${requests.length} requests`)), 30000);
  worker.onmessage = (event) => {
    const reply = event.data;
    if (reply.rows) reply.rows = {length: reply.rows.length, first: reply.rows[0]};
    replies.push(reply);
    if (replies.length === requests.length) resolve();
  };
  for (const request of requests) worker.postMessage(request);
});
worker.terminate();
return replies;
"""


def test_a_worker_answers_with_its_modules_replies_and_errors_as_they_are(page):
    page.open()
    # A study's scenarios are handed a worker once; its blocks name only their study and seeds.
    scenarios = {"call": "scenarios", "study": 7, "scenarios": [{"W": [40, 30, 20]}, {"E": [10, 80, 5]}]}
    rows = {"call": "rows", "study": 7, "block": 4, "seed": 11, "runs": 3}
    loaded, early, held, played, refused, other, unknown = page.call(ASK_A_WORKER, [
        {"call": "vocabulary"},
        rows,
        scenarios,
        rows,
        {**rows, "seed": -1},
        {**rows, "study": 6},
        {"call": "no_such_call"},
    ], True)
    assert loaded["version"] == page.call("return window.vokSim.vocabulary();")["version"]
    figures = len(loaded["figures"])
    assert early["error"]["parameter"] == "study" and "scenarios" in early["error"]["message"]
    assert held == {"study": 7, "scenarios": 2}
    assert played == {"block": 4, "runs": 3, "figures": figures, "rows": {"length": 2 * 3 * figures,
                                                                           "first": played["rows"]["first"]}}
    assert refused == {"error": {"parameter": "seed", "message": refused["error"]["message"]}}
    assert refused["error"]["message"].startswith("seed: ")
    assert other["error"]["parameter"] == "study" and "study 7" in other["error"]["message"]
    assert unknown["error"]["parameter"] == "call"
    # A worker asked before it has the module says so in the module's shape, and does not hang.
    [early] = page.call(ASK_A_WORKER, [{"call": "vocabulary"}], False)
    assert early == {"error": {"parameter": "", "message": early["error"]["message"]}}
    assert "module" in early["error"]["message"]


def test_a_second_study_while_one_plays_is_a_request_error_that_says_so(page):
    page.open()
    error = page.call("""
        const first = window.vokSim.batch({runs: 200000, seed: 1});
        try {
          await window.vokSim.batch({runs: 10, seed: 1});
          return null;
        } catch (error) {
          return {name: error.name, parameter: error.parameter, message: error.message};
        } finally {
          await first;
        }""")
    assert error is not None, "a second study began while one played"
    assert error["name"] == "RequestError" and error["parameter"] == "study"
    assert error["message"].startswith("study: ") and "another study plays" in error["message"]
    # The first went on to its end, and the next one begins.
    assert page.batch(10, 1)["runs"] == 10
