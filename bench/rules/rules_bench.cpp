// The rules on a large board (61 rows, middle row 61 long: 2791 cells): the
// path search across it, and one whole move that makes a line, from pick-up
// to the removal of the exploded balls.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "game/rules/field.h"

namespace {

constexpr int kSide = 61;
constexpr float kStepMs = 16.0f;

LevelDescription largeLevel(int fillPercent) {
    LevelDescription level;
    level.colorCount = 7;
    level.fillPercent = fillPercent;
    level.newBallsPercent = 0;
    level.jokerPercent = 0;
    level.rows = kSide;
    level.width = kSide;
    const FieldGeometry geometry(kSide, kSide);
    int positions = 0;
    for (int row = 0; row < kSide; ++row) positions += geometry.rowLength(row);
    level.map.assign(static_cast<size_t>(positions), '0');
    return level;
}

std::unique_ptr<CField> makeBoard(int fillPercent) {
    FieldOptions options;
    options.seed = 7;
    auto field = std::make_unique<CField>(largeLevel(fillPercent), 1, options);
    // A resting ball in the bottom-left corner keeps the board from ever being
    // empty of free balls (which would pay the empty-board bonus every update).
    field->putBall(kSide - 1, 0, 1);
    for (int i = 0; i < 10000 && field->state() == CField::Intro; ++i) field->update(kStepMs);
    return field;
}

// From near the top-left corner to near the bottom-right, around a quarter
// of the cells taken by balls.
void BM_PathSearchAcrossLargeBoard(benchmark::State& state) {
    auto field = makeBoard(25);
    const CellPos from{0, 0};
    CellPos to = from;
    for (const CellPos& cell : field->cells()) {
        if (!field->ballAt(cell)) to = cell;  // the last free cell in row order
    }
    std::vector<CellPos> path;
    bool found = false;
    for (auto _ : state) {
        found = field->findPath(from.row, from.col, to.row, to.col, path);
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["path_cells"] = found ? static_cast<double>(path.size()) : 0.0;
    state.counters["cells"] = static_cast<double>(field->cells().size());
}
BENCHMARK(BM_PathSearchAcrossLargeBoard)->Unit(benchmark::kMicrosecond);

// Two reds wait in a row; a third rolls in from 10 cells away and makes a
// line. Timed: pick-up, the move, and every update until the three exploded
// balls are gone.
void BM_OneMoveWithLineResolution(benchmark::State& state) {
    auto field = makeBoard(0);
    const int row = kSide / 2;
    int updates = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every fifth line sets off a streak blast; let it finish untimed.
        while (field->effectsRunning()) field->update(kStepMs);
        field->putBall(row, 20, 0);
        field->putBall(row, 21, 0);
        field->putBall(row, 32, 0);
        state.ResumeTiming();
        if (field->pickUp(row, 32) < 0 || !field->moveSelectedTo(row, 22)) {
            state.SkipWithError("the move could not start");
            break;
        }
        updates = 0;
        while ((field->ballAt(row, 20) || field->ballAt(row, 22)) && updates < 10000) {
            field->update(kStepMs);
            ++updates;
        }
    }
    state.counters["updates_per_move"] = updates;
    state.counters["score"] = field->score();
}
BENCHMARK(BM_OneMoveWithLineResolution)->Unit(benchmark::kMillisecond);

// One update of a large board at rest: the floor under every frame.
void BM_UpdateLargeBoardAtRest(benchmark::State& state) {
    auto field = makeBoard(25);
    for (auto _ : state) field->update(kStepMs);
    state.counters["cells"] = static_cast<double>(field->cells().size());
}
BENCHMARK(BM_UpdateLargeBoardAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
