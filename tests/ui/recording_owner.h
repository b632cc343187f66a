// An owner for widgets under test: remembers every onCommand it receives.
#pragma once

#include <vector>

#include "app/widget.h"

class RecordingOwner : public CWidget {
public:
    void onCommand(CWidget* sender) override { commands.push_back(sender); }
    std::vector<CWidget*> commands;
};
