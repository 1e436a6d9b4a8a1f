// fuzz_replay [--each-input] EACH FILE...: runs a fuzz target's
// LLVMFuzzerTestOneInput on each input EACH times, every run on a copy of
// exactly its size (as libFuzzer hands inputs over), and prints the
// microseconds a run takes on average; with --each-input, a line for each
// input as well ("MICROSECONDS SIZE FILE", for finding the slow ones with
// sort). Linked in place of libFuzzer's main, it times a target on given
// inputs without the fuzzer's own work or its reading of files.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    const bool eachInput = argc > 1 && std::strcmp(argv[1], "--each-input") == 0;
    const int first = eachInput ? 2 : 1;
    if (argc < first + 2) {
        std::fprintf(stderr, "usage: fuzz_replay [--each-input] EACH FILE...\n");
        return 2;
    }
    const long each = std::atol(argv[first]);
    std::vector<std::vector<std::uint8_t>> inputs;
    for (int i = first + 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    double spent = 0;
    std::vector<double> spentOn(inputs.size(), 0.0);
    for (long round = 0; round < each; ++round) {
        for (std::size_t k = 0; k < inputs.size(); ++k) {
            const std::vector<std::uint8_t>& input = inputs[k];
            auto* copy = new std::uint8_t[input.size()];
            if (!input.empty()) std::memcpy(copy, input.data(), input.size());
            const auto start = std::chrono::steady_clock::now();
            LLVMFuzzerTestOneInput(copy, input.size());
            const double took =
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            spent += took;
            spentOn[k] += took;
            delete[] copy;
        }
    }
    if (eachInput)
        for (std::size_t k = 0; k < inputs.size(); ++k)
            std::printf("%.1f %zu %s\n", spentOn[k] / static_cast<double>(each), inputs[k].size(),
                        argv[first + 1 + static_cast<int>(k)]);
    std::printf("%.1f\n", spent / static_cast<double>(each * static_cast<long>(inputs.size())));
    return 0;
}
