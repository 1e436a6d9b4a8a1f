/* The baseline of the reading benchmarks: a plain program that reads a whole
 * file, undoes the XOR 0x1A byte by byte and writes the bytes out. Built by
 * bench/reading_goals.sh with -O2 -fno-tree-vectorize. */
#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    FILE* in = fopen(argv[1], "rb");
    if (!in) return 1;
    fseek(in, 0, SEEK_END);
    long size = ftell(in);
    fseek(in, 0, SEEK_SET);
    unsigned char* bytes = malloc(size > 0 ? (size_t)size : 1);
    if (!bytes || fread(bytes, 1, (size_t)size, in) != (size_t)size) return 1;
    fclose(in);
    for (long i = 0; i < size; ++i) bytes[i] ^= 0x1A;
    fwrite(bytes, 1, (size_t)size, stdout);
    free(bytes);
    return 0;
}
