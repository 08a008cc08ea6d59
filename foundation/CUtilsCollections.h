// CUtils: generic list helpers (delimited lists, random picks, range shuffle, random
// permutation). The unseeded draws use the engine's shared generator: Range(a, b) is in [a, b).
#pragma once
#include <algorithm>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Random.h"

namespace CUtils {

namespace detail {
template <class T>
T FromText(const std::string& piece) {
    if constexpr (std::is_same_v<T, std::string>) {
        return piece;
    } else {
        std::istringstream in(piece);
        T v{};
        in >> v;
        return v;
    }
}
inline std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos) return "";
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}
}  // namespace detail

// Trims `values`, splits at `split`, skips empty pieces, converts each to T.
template <class T>
std::vector<T> BuildListFromString(const std::string& values, char split = '|') {
    std::vector<T> out;
    std::string text = detail::Trim(values);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(split, start);
        if (end == std::string::npos) end = text.size();
        if (end > start) out.push_back(detail::FromText<T>(text.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}

// One element, uniformly; `arr` must not be empty.
template <class T>
const T& GetRandom(const std::vector<T>& arr) {
    return arr[eng::Random::Range(0, int(arr.size()))];
}

// In place within [from, to]: for i = to .. from + 1, swap i with Range(from, to). Not uniform on
// purpose: the element at `to` always moves.
template <class T>
void Shuffle(std::vector<T>& list, int from, int to) {
    if (to <= from) return;
    for (int i = to; i > from; --i) {
        int r = eng::Random::Range(from, to);
        std::swap(list[i], list[r]);
    }
}

// Every position swapped with Range(0, length).
template <class T>
void Shuffle(std::vector<T>& arr) {
    for (size_t i = 0; i < arr.size(); ++i) std::swap(arr[i], arr[eng::Random::Range(0, int(arr.size()))]);
}

// A new list in a random order; `list` unchanged.
template <class T>
std::vector<T> SwapList(const std::vector<T>& list) {
    std::vector<int> pool(list.size());
    for (size_t i = 0; i < pool.size(); ++i) pool[i] = int(i);
    std::vector<T> out;
    out.reserve(list.size());
    while (!pool.empty()) {
        int k = eng::Random::Range(0, int(pool.size()));
        out.push_back(list[pool[k]]);
        pool.erase(pool.begin() + k);
    }
    return out;
}

template <class T>
void Swap(T& a, T& b) {
    std::swap(a, b);
}

template <class T>
std::vector<T> ToList(const T& v) {
    return {v};
}

// Runs of consecutive elements between the elements that satisfy `split`.
template <class T, class P>
std::vector<std::vector<T>> Split(const std::vector<T>& source, P split) {
    std::vector<std::vector<T>> out;
    std::vector<T> run;
    for (auto& v : source) {
        if (split(v)) {
            if (!run.empty()) out.push_back(std::move(run));
            run.clear();
        } else {
            run.push_back(v);
        }
    }
    if (!run.empty()) out.push_back(std::move(run));
    return out;
}

// Runs of consecutive elements that satisfy `take`.
template <class T, class P>
std::vector<std::vector<T>> GetArrList(const std::vector<T>& source, P take) {
    return Split(source, [&](const T& v) { return !take(v); });
}

}  // namespace CUtils
