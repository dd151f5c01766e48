// The most threads one computation is given, in every front end that lets
// its user choose: far beyond the cores of any machine it runs on, and each
// thread holds work storage of its own.
#pragma once

namespace parvelin {

constexpr int MaxThreads = 256;

}  // namespace parvelin
