/*
 * Implements the console with POSIX calls: isatty decides between raw single-key reads and reading
 * from a script line by line. Terminal attributes are switched to raw only for the length of one
 * read. EndProcess and EndWithError share endHook, which turns the end of the process into a
 * ConverterExit throw.
 */
#include "mcconsole.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <poll.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

namespace {

EndProcessHook endHook = nullptr;

bool InputIsTerminal() { return isatty(0) != 0; }

// One key from the terminal in raw mode, without echo.
int RawKey()
{
    termios old;
    // Without terminal attributes on descriptor 0, a plain buffered getchar stands in.
    if (tcgetattr(0, &old) != 0)
        return std::getchar();
    termios raw = old;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(0, TCSANOW, &raw);
    unsigned char c = 0;
    ssize_t n = read(0, &c, 1);
    // The old settings come back before returning, even when the read fails, so the terminal is
    // never left without echo; a failed read gives -1.
    tcsetattr(0, TCSANOW, &old);
    return n == 1 ? c : -1;
}

}  // namespace

std::ostream& Console() { return std::cout; }

void SetConsoleColour(int code)
{
    // isatty is asked only on the first call, and that answer holds for every later call.
    static const bool terminal = isatty(1) != 0;
    if (!terminal)
        return;
    static const char* const codes[] = {"\033[1;97m", "\033[1;91m", "\033[1;92m", "\033[1;94m",
                                        "\033[1;93m", "\033[1;96m", "\033[1;95m"};
    std::cout << (code >= 0 && code <= 6 ? codes[code] : "\033[0m");
}

int WaitForKey()
{
    std::cout.flush();
    if (InputIsTerminal())
        return RawKey();
    // A line of the script stands for one key: its first character, Enter for an empty line.
    int first = std::getchar();
    if (first == EOF)
        return -1;
    // An empty script line yields '\r'.
    if (first == '\n')
        return '\r';
    int c = first;
    while (c != '\n' && c != EOF)
        c = std::getchar();
    return first;
}

bool KeyWaiting()
{
    if (!InputIsTerminal())
        return false;
    pollfd p = {0, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

String ReadConsoleWord()
{
    std::cout.flush();
    String word;
    int c = std::getchar();
    // Blanks and line ends before the word are skipped, so an empty line does not end the prompt;
    // only the end of the input gives an empty word.
    while (c == ' ' || c == '\t' || c == '\n' || c == '\r')
        c = std::getchar();
    while (c != EOF && c != ' ' && c != '\t' && c != '\n' && c != '\r') {
        word += static_cast<char>(c);
        c = std::getchar();
    }
    // The Enter that ends a typed word is used up with it; a blank keeps the rest of the line.
    if (c == '\r') {
        c = std::getchar();
        if (c != '\n' && c != EOF)
            std::ungetc(c, stdin);
    }
    return word;
}

void PauseMilliseconds(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

void ClearScreen()
{
    if (isatty(1))
        std::cout << "\033[2J\033[H" << std::flush;
}

void EndWithError(const String& text)
{
    SetConsoleColour(1);
    std::cout.flush();
    std::cerr << "Error!\n" << text << std::flush;
    WaitForKey();
    EndProcess(1);
}

void SetEndProcessHook(EndProcessHook hook) { endHook = hook; }

void EndProcess(int code)
{
    std::cout.flush();
    std::fflush(stdout);
    // With a hook the hook runs first and ConverterExit is then thrown, so callers can unwind;
    // std::exit is reached only without a hook.
    if (endHook) {
        endHook(code);
        throw ConverterExit{code};
    }
    std::exit(code);
}
