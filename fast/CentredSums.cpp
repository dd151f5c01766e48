/*
 * Holds the one Ring of the process, built on the first call.
 */
#include "fast/CentredSums.h"

namespace parvelin::fast::detail {

Ring& TheRing() {
    static Ring Instance;
    return Instance;
}

}  // namespace parvelin::fast::detail
