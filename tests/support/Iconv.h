#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cerrno>
#include <functional>
#include <iconv.h>
#include <optional>

// glibc's converter: the oracle the codec's committed tables were generated from, and the baseline its
// benchmark measures against.
class Iconv {
public:
    Iconv(const char* to, const char* from)
        : m_cd(iconv_open(to, from))
    {
    }
    ~Iconv()
    {
        if (isOpen())
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    bool isOpen() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

    // The whole input converted into one new buffer, or nothing when iconv refuses any of it. No
    // conversion between UTF-8, CP936 and GB18030 more than triples a text.
    std::optional<QByteArray> operator()(QByteArrayView input) const
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        QByteArray output(3 * input.size() + 16, Qt::Uninitialized);
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = std::size_t(input.size());
        char* out = output.data();
        std::size_t outLeft = std::size_t(output.size());
        if (iconv(m_cd, &in, &inLeft, &out, &outLeft) == std::size_t(-1) || inLeft != 0
            || iconv(m_cd, nullptr, nullptr, &out, &outLeft) == std::size_t(-1))
            return std::nullopt;
        output.truncate(out - output.data());
        return output;
    }

    // Converts into buffer and hands it to sink whenever it fills, as a loader would. False when iconv
    // refuses the input.
    bool convertInPieces(QByteArrayView input, QByteArray& buffer,
                         const std::function<void(QByteArrayView)>& sink) const
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = std::size_t(input.size());
        while (inLeft > 0) {
            char* out = buffer.data();
            std::size_t outLeft = std::size_t(buffer.size());
            if (iconv(m_cd, &in, &inLeft, &out, &outLeft) == std::size_t(-1) && errno != E2BIG)
                return false;
            sink(QByteArrayView(buffer.data(), out - buffer.data()));
        }
        return true;
    }

private:
    iconv_t m_cd;
};
