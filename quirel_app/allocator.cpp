// jemalloc reads its settings from this symbol of the executable. Pages a freed composition leaves
// idle go back to the system 150 ms later, from jemalloc's own thread, so that typing does not pile up
// freed pages and a long session holds little more than it uses: at 300 ms, typing at 20 keys a second
// kept 5-8 MB of freed pages resident at any moment. Four arenas, not four a core: every thread of the
// window's thirty-odd took an arena of its own, each holding its own partly used pages, which kept
// about 15 MB more with a long document open and faulted in more fresh pages while typing.
#include <jemalloc/jemalloc.h>

const char* malloc_conf = "background_thread:true,narenas:4,dirty_decay_ms:150,muzzy_decay_ms:0";
