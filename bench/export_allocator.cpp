// jemalloc reads its settings from this symbol of the executable. An export is one short batch job, so it
// keeps a single arena: the composing and writing threads then reuse each other's freed pages instead of
// each holding pages of its own. Blocks of 256 KiB and more (a book's list of lines, a page's content)
// come from jemalloc's own arena for large blocks, which gives their pages back as soon as they are
// freed, so a list that grew or went holds none. Both lower the peak at the same speed.
#include <jemalloc/jemalloc.h>

const char* malloc_conf = "narenas:1,oversize_threshold:262144";
