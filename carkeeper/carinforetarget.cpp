// The rewrite of carinfo.bca for the folder a car is installed in: the model
// line and the two-dot wheel models take the folder's name, everything else
// is copied. The file streams through: it is read as text mode reads it and
// written piece by piece, so no part of it is held beyond a piece.
#include "carfiles.h"

#include "filesave.h"
#include "linereader.h"
#include "nativepath.h"

#include <cctype>
#include <cstdio>
#include <sys/stat.h>

namespace {

// The bytes written to the file at a time.
constexpr size_t RETARGET_PIECE = 65536;
// The word that starts a wheel model's value; a longer word is never it.
constexpr std::string_view WHEEL_KEY = "wheel=";

// The text in memory, with a place to come back to.
class TextInMemory {
public:
    explicit TextInMemory(std::string_view text) : text_(text) {}
    int Get() { return pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_++]) : EOF; }
    uint64_t Tell() const { return pos_; }
    void Seek(uint64_t position) { pos_ = static_cast<size_t>(position); }

private:
    std::string_view text_;
    size_t pos_ = 0;
};

// The file as text mode reads it (a CR LF comes as one line end).
class TextInFile {
public:
    explicit TextInFile(LineReader& in) : in_(in) {}
    int Get() { return in_.GetText(); }
    uint64_t Tell() const { return in_.Tell(); }
    void Seek(uint64_t position) { in_.Seek(position); }

private:
    LineReader& in_;
};

class TextOutMemory {
public:
    explicit TextOutMemory(std::string& out) : out_(out) {}
    void Put(char c) { out_.push_back(c); }
    void Put(const std::string& text) { out_ += text; }

private:
    std::string& out_;
};

// Written as text mode writes ('\n' as CR LF), a piece at a time.
class TextOutFile {
public:
    explicit TextOutFile(WholeFileWriter& file) : file_(file) {}
    void Put(char c)
    {
        if (c == '\n')
            piece_.push_back('\r');
        piece_.push_back(c);
        if (piece_.size() >= RETARGET_PIECE)
            Flush();
    }
    void Put(const std::string& text)
    {
        for (char c : text)
            Put(c);
    }
    // Writes what is left; false with the writer's message when a write failed.
    bool Finish(std::string& error)
    {
        Flush();
        error = error_;
        return !failed_;
    }

private:
    void Flush()
    {
        if (!failed_ && !file_.Write(piece_.data(), piece_.size(), error_))
            failed_ = true;
        piece_.clear();
    }

    WholeFileWriter& file_;
    std::string piece_;
    bool failed_ = false;
    std::string error_;
};

bool EndsWheelValue(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '#'; }

bool IsWheelKey(const std::string& word)
{
    if (word.size() != WHEEL_KEY.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(word[i])) != WHEEL_KEY[i])
            return false;
    return true;
}

template <class In, class Out>
void Retarget(In& in, Out& out, const std::string& newName)
{
    int line = 0;
    bool writing = true;
    bool inserted = false;
    // The current word as far as it can still be the wheel key: one character
    // more than the key, so that a longer word is never taken for it.
    std::string word;

    // One character by the copying rules; emit is false for a character already written.
    auto handle = [&](char c, bool emit) {
        if (c == '\n') {
            ++line;
            word.clear();
            inserted = false;
            writing = true;
            if (emit)
                out.Put(c);
        } else if (c == ' ' || c == '\t' || c == '\r') {
            word.clear();
            if (writing && emit)
                out.Put(c);
        } else if (c == '.') {
            writing = true;
            if (emit)
                out.Put(c);
        } else {
            if (word.size() <= WHEEL_KEY.size())
                word.push_back(c);
            if (writing && emit)
                out.Put(c);
        }
        if (line == CARINFO_MODEL_LINE - 1 && !inserted) {
            out.Put(newName);
            writing = false;
            inserted = true;
        }
    };

    for (int c; (c = in.Get()) != EOF;) {
        handle(static_cast<char>(c), true);
        if (!IsWheelKey(word))
            continue;
        // The wheel model's value up to and including its terminator: read
        // once for its dots, then again to copy it.
        const uint64_t start = in.Tell();
        uint64_t length = 0;
        size_t dots = 0;
        for (int v; (v = in.Get()) != EOF;) {
            ++length;
            dots += v == '.' ? 1 : 0;
            if (EndsWheelValue(v))
                break;
        }
        in.Seek(start);
        bool copying = dots != 2;
        if (!copying)
            out.Put(newName);
        int last = EOF;
        for (uint64_t i = 0; i < length && (last = in.Get()) != EOF; ++i) {
            copying = copying || last == '.';
            if (copying)
                out.Put(static_cast<char>(last));
        }
        word.clear();
        if (last != EOF)
            handle(static_cast<char>(last), false);
    }
}

}  // namespace

std::string RetargetCarInfoText(std::string_view text, const std::string& newName)
{
    std::string out;
    out.reserve(text.size() + 64);
    TextInMemory in(text);
    TextOutMemory sink(out);
    Retarget(in, sink, newName);
    return out;
}

bool RetargetCarInfo(const std::string& folder, const std::string& newName, std::string& error)
{
    const std::string path = ResolvePath(folder + "carinfo.bca");
    // The rewrite takes the place of what stands there: a link there is not
    // read through, or another file's text would land in the car's folder.
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        error = path + " is a symbolic link, which is not rewritten (links are not followed)";
        return false;
    }
    LineReader file;
    if (!file.Open(path, error))
        return false;
    WholeFileWriter writer;
    if (!writer.Open(path, error, SaveLinks::Replace))
        return false;
    TextInFile in(file);
    TextOutFile out(writer);
    Retarget(in, out, newName);
    // A file that could not be read to its end is not replaced by a part of it.
    return out.Finish(error) && !file.Failed(error) && writer.Commit(error);
}
