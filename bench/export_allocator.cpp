// jemalloc reads its settings from this symbol of the executable. An export is one short batch job, so it
// keeps a single arena: the composing and writing threads then reuse each other's freed pages instead of
// each holding pages of its own, which lowers the peak at the same speed.
#include <jemalloc/jemalloc.h>

const char* malloc_conf = "narenas:1";
