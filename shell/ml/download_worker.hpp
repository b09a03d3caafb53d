#pragma once

#include "shell/ml/download_job.hpp"

namespace shell::ml {

// The body of a download job, on the job's own thread: fetches the files this computer lacks of the
// model and of the model it needs, each checked for its size and SHA-256 as it streams and moved
// into place; then writes the job's status, posts its id and sends the one outcome.
void run_model_download(ModelDownloadJob input);

}  // namespace shell::ml
