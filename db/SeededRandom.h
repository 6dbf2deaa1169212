#pragma once

#include <QList>
#include <QtGlobal>

namespace gtr {

// splitmix64: the same sequence on every platform, unlike the standard distributions, so
// generated data sets are deterministic. Draw at most once per argument list, since the order
// in which arguments are evaluated is the compiler's choice.
class SeededRandom {
public:
    explicit SeededRandom(quint64 seed) : m_state(seed) {}
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int between(int low, int high) { return low + int(next() % quint64(high - low + 1)); }
    qint64 cents(qint64 low, qint64 high) { return low + qint64(next() % quint64(high - low + 1)); }
    // True with the given chance in percent.
    bool percent(int chance) { return between(1, 100) <= chance; }
    template <typename T> const T &pick(const QList<T> &list) { return list.at(between(0, int(list.size()) - 1)); }

private:
    quint64 m_state;
};

} // namespace gtr
