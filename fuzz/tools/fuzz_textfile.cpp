// The line and word reader on any bytes, from memory and from a stream: every
// result fits the limit, the position only moves forward within the text, and
// the stream readers give the same results as the memory readers.
#include "fuzzcheck.h"
#include "textfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    // The first byte chooses line or word reads, one bit per read.
    const uint8_t choices = data[0];
    const char* text = reinterpret_cast<const char*>(data + 1);
    const int length = static_cast<int>(size - 1);

    std::vector<std::string> fromMemory;
    int position = 0;
    for (int read = 0; position < length; ++read) {
        int before = position;
        bool word = (choices >> (read % 8)) & 1;
        const char* result =
            word ? ReadWordFromMemory(text, position, length) : ReadLineFromMemory(text, position, length);
        Check(std::strlen(result) <= static_cast<size_t>(TEXT_MAXLINE));
        Check(position > before && position <= length);
        fromMemory.emplace_back(result);
    }
    int end = length;
    Check(ReadLineFromMemory(text, end, length)[0] == 0 && end == length);

    std::FILE* stream = fmemopen(const_cast<char*>(text), static_cast<size_t>(length), "rb");
    if (!stream)
        return 0;
    for (size_t read = 0; read < fromMemory.size(); ++read) {
        bool word = (choices >> (read % 8)) & 1;
        Check(fromMemory[read] == (word ? ReadWord(stream) : ReadLine(stream)));
    }
    Check(std::fgetc(stream) == EOF);
    std::fclose(stream);
    return 0;
}
