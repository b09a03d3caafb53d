#pragma once

// The JSON value, its parser, its writers and the typed readers of record fields.
#include "base/json_parse.hpp"
#include "base/json_read.hpp"
#include "base/json_value.hpp"
#include "base/json_write.hpp"
