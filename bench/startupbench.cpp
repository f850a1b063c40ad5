// Start-up of Tralmira against a bare Qt window of the same size, measured
// from outside on an X server of our own: wall time from exec to the first
// full paint, the instructions executed up to it (callgrind), and the peak
// resident memory at that moment. The text floor, a bare window showing
// Tralmira's texts as plain labels, is measured beside them: what any Qt
// window pays to show those texts at all.
//
// Usage: startup_bench TRALMIRA BARE_WINDOW TEXT_WINDOW [RUNS]

#include "childprocess.h"
#include "firstpaintwatch.h"
#include "xvfbserver.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

struct Program
{
    std::string name;
    std::string path;
    std::vector<double> milliseconds;
    std::vector<long> peakKiB;
    long long instructions = 0;
};

std::vector<std::string> environmentFor(const XvfbServer &server, const fs::path &runtime)
{
    return {"DISPLAY=" + server.display(), "QT_QPA_PLATFORM=xcb", "XDG_RUNTIME_DIR=" + runtime.string()};
}

long peakResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

long median(std::vector<long> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

bool timeOneStart(Program &program, const XvfbServer &server, FirstPaintWatch &watch,
                  const fs::path &runtime)
{
    const auto started = std::chrono::steady_clock::now();
    ChildProcess child({program.path}, environmentFor(server, runtime), "/dev/null");
    const auto painted = watch.waitForPaint(400, 300, 30s);
    if (!painted)
        return false;
    program.milliseconds.push_back(
        std::chrono::duration<double, std::milli>(*painted - started).count());
    program.peakKiB.push_back(peakResidentKiB(child.id()));
    return true;
}

// Callgrind counts the instructions of the whole process; it is stopped as
// soon as the first paint is seen, so the count ends there, give or take
// the few the idle event loop runs meanwhile.
bool countInstructions(Program &program, const XvfbServer &server, FirstPaintWatch &watch,
                       const fs::path &runtime)
{
    const fs::path out = runtime / ("callgrind." + program.name);
    fs::create_directories(out);
    ChildProcess child({"/usr/bin/valgrind", "--tool=callgrind",
                        "--callgrind-out-file=" + (out / "out.%p").string(), program.path},
                       environmentFor(server, runtime), (out / "log").string());
    if (!watch.waitForPaint(400, 300, 180s))
        return false;
    child.terminate();
    child.waitForExit(60s);
    std::ifstream counts(out / ("out." + std::to_string(child.id())));
    for (std::string line; std::getline(counts, line);)
        if (line.rfind("totals:", 0) == 0 || line.rfind("summary:", 0) == 0)
            program.instructions = std::stoll(line.substr(line.find(':') + 1));
    return program.instructions > 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::cerr << "usage: startup_bench TRALMIRA BARE_WINDOW TEXT_WINDOW [RUNS]\n";
        return 2;
    }
    const int runs = argc > 4 ? std::stoi(argv[4]) : 15;
    std::vector<Program> programs{{"tralmira", argv[1], {}, {}, 0},
                                  {"bare", argv[2], {}, {}, 0},
                                  {"text floor", argv[3], {}, {}, 0}};

    XvfbServer server(1024, 768);
    FirstPaintWatch watch(server.display());
    if (server.display().empty() || !watch.ready()) {
        std::cerr << "no X server with the Damage extension\n";
        return 1;
    }
    char folder[] = "/tmp/tralmira-bench-XXXXXX";
    const fs::path runtime = mkdtemp(folder);

    // One start of each first, unmeasured, so that both find the files in
    // the page cache; then the two in turn.
    for (Program &program : programs) {
        std::vector<double> keep = program.milliseconds;
        if (!timeOneStart(program, server, watch, runtime)) {
            std::cerr << program.name << " showed no painted window\n";
            return 1;
        }
        program.milliseconds = keep;
        program.peakKiB.clear();
    }
    for (int run = 0; run < runs; ++run)
        for (Program &program : programs)
            if (!timeOneStart(program, server, watch, runtime)) {
                std::cerr << program.name << " showed no painted window\n";
                return 1;
            }
    for (Program &program : programs)
        if (!countInstructions(program, server, watch, runtime)) {
            std::cerr << "callgrind counted nothing for " << program.name << "\n";
            return 1;
        }
    fs::remove_all(runtime);

    const Program &ours = programs[0];
    const Program &bare = programs[1];
    const Program &floor = programs[2];
    std::printf("start-up to the first painted frame, %d runs each\n", runs);
    std::printf("%-12s %14s %14s %14s %16s\n", "program", "median ms", "min ms", "max ms",
                "instructions");
    for (const Program &program : programs)
        std::printf("%-12s %14.1f %14.1f %14.1f %16lld\n", program.name.c_str(),
                    median(program.milliseconds),
                    *std::min_element(program.milliseconds.begin(), program.milliseconds.end()),
                    *std::max_element(program.milliseconds.begin(), program.milliseconds.end()),
                    program.instructions);
    const double instructionRatio = double(ours.instructions) / double(bare.instructions);
    const double wallRatio = median(ours.milliseconds) / median(bare.milliseconds);
    const long peakOurs = median(ours.peakKiB);
    const long peakBare = median(bare.peakKiB);
    const auto verdict = [](bool met) { return met ? "met" : "NOT met"; };
    std::printf("start-up ratio (instructions): %.3f   aim <= 1.10: %s   least <= 1.15: %s\n",
                instructionRatio, verdict(instructionRatio <= 1.10),
                verdict(instructionRatio <= 1.15));
    std::printf("text floor against the bare window (instructions): %.3f; Tralmira against the "
                "text floor: %.3f\n",
                double(floor.instructions) / double(bare.instructions),
                double(ours.instructions) / double(floor.instructions));
    std::printf("start-up ratio (wall-time medians): %.3f\n", wallRatio);
    std::printf("peak resident memory: tralmira %ld KiB, bare %ld KiB, difference %.2f MiB   "
                "goal <= 4 MiB: %s\n",
                peakOurs, peakBare, (peakOurs - peakBare) / 1024.0,
                verdict(peakOurs - peakBare <= 4 * 1024));
    return 0;
}
