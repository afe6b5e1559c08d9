#pragma once
#include "ui/DisplayScale.h"
#include "ui/win/Panel.h"

// The root of a panel tree: it has no owner and answers itself as the root;
// every panel of the tree reaches the module and the scale it is drawn at
// through it.
class RootPanel : public Panel {
public:
    Panel* owner() const override { return nullptr; }
    RootPanel* root() override { return this; }
    virtual HINSTANCE moduleHandle() const = 0;
    virtual DisplayScale displayScale() const { return DisplayScale(); }
};
