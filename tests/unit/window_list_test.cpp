#include "inventory/window_list.h"

#include <gtest/gtest.h>
