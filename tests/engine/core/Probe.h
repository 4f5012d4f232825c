// Test component that writes every lifecycle hook into a shared log.
#pragma once

#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

using Log = std::vector<std::string>;

// Appends "tag.hook" to a log owned by the test for each hook it overrides, so the order across
// several probes reads as one list. It keeps a plain pointer, so the log must outlive the engine's
// teardown.
class Probe : public engine::Behaviour<Probe> {
public:
    Probe(Log& log, std::string tag) : tag(std::move(tag)), _log(&log) {}

    std::string tag;

protected:
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override { Write("Update"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* hook) { _log->push_back(tag + "." + hook); }
    Log* _log;
};
