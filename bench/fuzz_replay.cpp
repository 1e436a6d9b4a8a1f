// fuzz_replay EACH FILE...: runs a fuzz target's LLVMFuzzerTestOneInput on
// each input EACH times, every run on a copy of exactly its size (as
// libFuzzer hands inputs over), and prints the microseconds a run takes on
// average. Linked in place of libFuzzer's main, it times a target on given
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
    if (argc < 3) {
        std::fprintf(stderr, "usage: fuzz_replay EACH FILE...\n");
        return 2;
    }
    const long each = std::atol(argv[1]);
    std::vector<std::vector<std::uint8_t>> inputs;
    for (int i = 2; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    double spent = 0;
    for (long round = 0; round < each; ++round) {
        for (const std::vector<std::uint8_t>& input : inputs) {
            auto* copy = new std::uint8_t[input.size()];
            if (!input.empty()) std::memcpy(copy, input.data(), input.size());
            const auto start = std::chrono::steady_clock::now();
            LLVMFuzzerTestOneInput(copy, input.size());
            spent += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            delete[] copy;
        }
    }
    std::printf("%.1f\n", spent / static_cast<double>(each * static_cast<long>(inputs.size())));
    return 0;
}
