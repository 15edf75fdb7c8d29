/*
 * Checks chooseBackend over a table of probe lists, each with the index it must return or none;
 * each case's text is printed with its failure.
 */
#include "app/BackendChoice.h"

#include <gtest/gtest.h>

using namespace vela;

TEST(BackendChoice, PrefersTheFirstThatStartsWithPorts)
{
    struct Case {
        const char* what;
        std::vector<BackendProbe> probes;
        std::optional<std::size_t> chosen;
    };
    // In the last row no probe has ports, so the expected index 1 is the first probe whose first
    // flag is set.
    const Case cases[] = {
        {"no back end compiled", {}, std::nullopt},
        {"none starts", {{false, false}, {false, false}}, std::nullopt},
        {"ALSA missing, JACK with ports", {{false, false}, {true, true}}, 1},
        {"ALSA without ports, JACK with ports", {{true, false}, {true, true}}, 1},
        {"both with ports: the first", {{true, true}, {true, true}}, 0},
        {"none with ports: the first that starts", {{false, false}, {true, false}, {true, false}}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chooseBackend(c.probes), c.chosen) << c.what;
}
