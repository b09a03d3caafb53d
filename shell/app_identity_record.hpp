#pragma once

#include "ai_bridge/app_identity.hpp"

namespace shell {

// The identity announced to assistants, from the installed descriptor.
ai_bridge::AppIdentity app_identity_record();

}  // namespace shell
