/*
 * Gives engine tests a harness-backed fixture and a scene that records its lifecycle as text.
 * Tests reach the engine through the harness and can check the order of the strings the scene
 * appends.
 */
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/platform/testing.h"

// A bare engine (no game) on a 640 x 360 content area, 1920 x 1080 pixels, fixed clock.
class EngineTest : public ::testing::Test {
protected:
    // opts() is static, so it can run here before h exists.
    EngineTest() : h(opts()) {}
    static eng::Harness::Options opts() {
        eng::Harness::Options o;
        o.contentWidth = 640;
        o.contentHeight = 360;
        return o;
    }
    eng::Engine& e() { return h.engine(); }
    eng::Group& layer() { return e().sceneLayer(); }
    eng::Harness h;
};

// A scene whose handlers are lambdas and which logs its events.
struct ProbeScene : eng::Scene {
    // Not owned: it must be non-null and outlive the scene, since destroy() still appends to it.
    std::vector<std::string>* log;
    std::string tag;
    std::function<void(eng::Group&)> onCreate;
    std::function<void(eng::Phase)> onHide, onShow;
    ProbeScene(std::vector<std::string>* l, std::string t) : log(l), tag(std::move(t)) {}
    void create(eng::Group& v, const eng::Params&) override {
        log->push_back(tag + ":create");
        if (onCreate) onCreate(v);
    }
    void show(eng::Phase p, const eng::Params&) override {
        // Logged before the callback, so entries made by onShow follow it; tag "a" with
        // Phase::Will gives "a:show-will".
        log->push_back(tag + (p == eng::Phase::Will ? ":show-will" : ":show-did"));
        if (onShow) onShow(p);
    }
    void hide(eng::Phase p) override {
        log->push_back(tag + (p == eng::Phase::Will ? ":hide-will" : ":hide-did"));
        if (onHide) onHide(p);
    }
    void destroy() override { log->push_back(tag + ":destroy"); }
};
