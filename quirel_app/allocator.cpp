// jemalloc reads its settings from this symbol of the executable. Pages a freed composition leaves
// idle go back to the system a second later, from jemalloc's own thread, so that a long session
// holds little more than it uses.
#include <jemalloc/jemalloc.h>

const char* malloc_conf = "background_thread:true,dirty_decay_ms:1000,muzzy_decay_ms:0";
