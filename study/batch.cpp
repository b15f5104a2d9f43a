#include "study/batch.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "sim/run_window.h"
#include "study/block_schedule.h"

namespace {

// Threads joined when they go out of scope, as std::jthread would be; not every standard
// library has that yet (emscripten's does not).
class JoinedThreads {
 public:
  JoinedThreads() = default;
  JoinedThreads(const JoinedThreads&) = delete;
  JoinedThreads& operator=(const JoinedThreads&) = delete;
  ~JoinedThreads() { JoinAll(); }

  template <typename Work>
  void Start(Work work) {
    threads_.emplace_back(std::move(work));
  }
  void JoinAll() {
    for (std::thread& thread : threads_) thread.join();
    threads_.clear();
  }

 private:
  std::vector<std::thread> threads_;
};

// The blocks of a batch in flight: the threads take the next block while no more than
// `slots` blocks wait to be handed over, and the caller takes them back in order.
class BlockPipeline {
 public:
  BlockPipeline(const BatchPlan& plan, std::span<const MixSet> scenarios, int seedsPerBlock, int blocks,
                int slots)
      : plan_(plan),
        scenarios_(scenarios),
        seedsPerBlock_(seedsPerBlock),
        blocks_(blocks),
        rows_(static_cast<std::size_t>(slots)),
        readyBlock_(static_cast<std::size_t>(slots), -1) {}

  // A thread's loop: play blocks until there are none left or the batch stops.
  void PlayBlocks() {
    for (int block = TakeBlock(); block >= 0; block = TakeBlock()) {
      std::vector<FigureRow>& rows = Slot(block);
      const int first = FirstOf(block), count = RunsIn(block);
      rows.resize(static_cast<std::size_t>(count) * scenarios_.size());
      auto row = rows.begin();
      for (int i = 0; i < count; ++i) {
        // A stopped batch is left at once: with many threads on few cores a block takes long.
        if (stopped_.load(std::memory_order_relaxed)) return;
        const std::uint32_t seed = plan_.firstSeed + static_cast<std::uint32_t>(first + i);
        for (const MixSet& mixes : scenarios_) *row++ = FiguresOfRun(mixes, seed);
      }
      {
        const std::lock_guard lock(mutex_);
        readyBlock_[SlotIndex(block)] = block;
      }
      changed_.notify_all();
    }
  }

  // The caller's side: waits for `block` and lends its rows until Release(block). While it
  // waits, `waiting` is called every kHeartbeat, so that the caller can be interrupted even
  // when a block takes long (many threads on few cores).
  std::span<const FigureRow> Await(int block, const std::function<void()>& waiting) {
    std::unique_lock lock(mutex_);
    const auto ready = [&] { return readyBlock_[SlotIndex(block)] == block; };
    while (!changed_.wait_for(lock, kHeartbeat, ready)) {
      if (!waiting) continue;
      lock.unlock();
      waiting();
      lock.lock();
    }
    return Slot(block);
  }

  void Release() {
    {
      const std::lock_guard lock(mutex_);
      ++released_;
    }
    changed_.notify_all();
  }

  void Stop() {
    {
      const std::lock_guard lock(mutex_);
      stopped_ = true;
    }
    changed_.notify_all();
  }

  static constexpr std::chrono::milliseconds kHeartbeat{50};

  int FirstOf(int block) const { return block * seedsPerBlock_; }
  int RunsIn(int block) const { return std::min(seedsPerBlock_, plan_.runs - FirstOf(block)); }

 private:
  int TakeBlock() {
    std::unique_lock lock(mutex_);
    const int slots = static_cast<int>(rows_.size());
    changed_.wait(lock, [&] { return stopped_.load() || next_ >= blocks_ || next_ < released_ + slots; });
    if (stopped_.load() || next_ >= blocks_) return -1;
    return next_++;
  }

  std::size_t SlotIndex(int block) const { return static_cast<std::size_t>(block) % rows_.size(); }
  std::vector<FigureRow>& Slot(int block) { return rows_[SlotIndex(block)]; }

  const BatchPlan& plan_;
  const std::span<const MixSet> scenarios_;
  const int seedsPerBlock_;
  const int blocks_;
  std::vector<std::vector<FigureRow>> rows_;  // a slot per block in flight
  std::vector<int> readyBlock_;               // the block each slot holds, once played
  std::mutex mutex_;
  std::condition_variable changed_;
  int next_ = 0, released_ = 0;
  std::atomic<bool> stopped_ = false;
};

}  // namespace

FigureRow FiguresOfRun(const MixSet& mixes, std::uint32_t seed) {
  return RowOf(FiguresOf(SetUpRunWindow(mixes, seed)));
}

void PlayBatch(const BatchPlan& plan, const BatchConsumer& consume,
               const std::function<void(int done)>& progress) {
  PlayScenarios(plan, std::span(&plan.mixes, 1), consume, progress);
}

void PlayScenarios(const BatchPlan& plan, std::span<const MixSet> scenarios, const BatchConsumer& consume,
                   const std::function<void(int done)>& progress) {
  assert(plan.runs >= 1 && plan.threads >= 1 && !scenarios.empty() && "checked where the arguments are read");
  const int seedsPerBlock = SeedsPerBlock(plan.runs, static_cast<int>(scenarios.size()), plan.threads);
  const int blocks = (plan.runs + seedsPerBlock - 1) / seedsPerBlock;
  const int threads = std::min(plan.threads, blocks);
  BlockPipeline pipeline(plan, scenarios, seedsPerBlock, blocks, std::min(blocks, BlocksInFlight(threads)));
  JoinedThreads workers;
  for (int t = 0; t < threads; ++t) workers.Start([&pipeline] { pipeline.PlayBlocks(); });
  try {
    int done = 0;
    for (int block = 0; block < blocks; ++block) {
      const auto waiting = [&] {
        if (progress) progress(done);
      };
      consume(plan.firstSeed + static_cast<std::uint32_t>(pipeline.FirstOf(block)),
              pipeline.Await(block, waiting));
      pipeline.Release();
      done += pipeline.RunsIn(block);
      if (progress) progress(done);
    }
  } catch (...) {
    pipeline.Stop();  // the workers end, and are joined, before the error goes on
    workers.JoinAll();
    throw;
  }
}

std::vector<FigureRow> PlayBatchRows(const BatchPlan& plan) {
  std::vector<FigureRow> all;
  all.reserve(static_cast<std::size_t>(plan.runs));
  PlayBatch(plan, [&all](std::uint32_t, std::span<const FigureRow> rows) {
    all.insert(all.end(), rows.begin(), rows.end());
  });
  return all;
}

void BatchTotals::Add(std::span<const FigureRow> rows) {
  for (const FigureRow& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) figures[i].Add(row[i]);
  }
  runs += static_cast<std::int64_t>(rows.size());
}
