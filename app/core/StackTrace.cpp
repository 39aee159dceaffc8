/*
 * Captures the calling thread's stack with backtrace() and turns each symbol line into a shorter,
 * demangled one. A line without the expected brackets passes through unchanged, and a name that
 * cannot be demangled, such as a plain C function, keeps its raw form.
 */
#include "core/StackTrace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <QStringList>

#include <array>
#include <cstdlib>
#include <memory>

namespace kelto {

namespace {

// "bin/libapp.so(_ZN5kelto3fooEv+0x1c) [0x7f..]" -> "bin/libapp.so kelto::foo()+0x1c"
QString readableFrame(const char* symbol) {
    const QString text = QString::fromLocal8Bit(symbol);
    const qsizetype open = text.indexOf(u'(');
    const qsizetype plus = text.indexOf(u'+', open);
    const qsizetype close = text.indexOf(u')', open);
    if (open < 0 || close < 0) {
        return text;
    }
    const QString binary = text.left(open);
    const qsizetype nameEnd = plus >= 0 && plus < close ? plus : close;
    const QByteArray mangled = text.mid(open + 1, nameEnd - open - 1).toLocal8Bit();
    const QString offset = text.mid(nameEnd, close - nameEnd);
    // A frame without a symbol name, "bin/app(+0x1c) [0x7f..]", becomes "bin/app +0x1c".
    if (mangled.isEmpty()) {
        return binary + u' ' + offset;
    }
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled.constData(), nullptr, nullptr, &status), &std::free);
    const QString name = status == 0 && demangled ? QString::fromLocal8Bit(demangled.get())
                                                  : QString::fromLocal8Bit(mangled);
    return binary + u' ' + name + offset;
}

}  // namespace

QString currentStackTrace(int skipFrames) {
    std::array<void*, 64> frames{};
    const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
    // One malloc block holds the pointers and their strings, so freeing the array frees both.
    std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames.data(), count),
                                                         &std::free);
    if (!symbols) {
        return {};
    }
    QStringList lines;
    // The default skipFrames of 1 starts at frame 2, leaving out this function and its caller.
    for (int i = skipFrames + 1; i < count; ++i) {  // +1: this function itself
        lines << readableFrame(symbols.get()[i]);
    }
    return lines.join(u'\n');
}

}  // namespace kelto
