// Captures "game.log" for a test: a fresh log file per test in the test output
// folder, and the lines that mention a given text.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "app/core/log.h"

class TestLog {
public:
    explicit TestLog(const std::string& name) : m_path(std::string(VELMORA_TEST_OUTPUT_DIR) + "/" + name + ".log") {
        openLog(m_path.c_str());
    }

    std::vector<std::string> linesMentioning(const std::string& text) const {
        std::ifstream file(m_path);
        std::vector<std::string> found;
        for (std::string line; std::getline(file, line);)
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }

private:
    std::string m_path;
};
