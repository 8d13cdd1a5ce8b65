#pragma once

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

// A table row's name as a test name: "lone-cr" runs as "lone_cr".
template <typename Row>
std::string rowName(const testing::TestParamInfo<Row>& info)
{
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}
