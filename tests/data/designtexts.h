#pragma once

#include <string>
#include <vector>

// The window's texts as typed by hand into design-texts.txt, for tests to
// compare the program with: never read from the program's own tables.
struct DesignTexts
{
    struct Road
    {
        int roadSlot;
        int sectionSlot;
        std::string number;
        std::string section;
        std::string fullRoute;
    };

    std::string title;
    std::string label;
    std::string roadFrame;
    std::string sectionFrame;
    std::string boxName;
    std::string headerBefore;
    std::string headerAfter;
    std::vector<Road> roads; // by row
    std::vector<std::string> taskLines;
    // "box", then "road-<row>" or "section-<row>" in the order Tab goes.
    std::vector<std::string> focusOrder;

    // The thirteen lines, each ending in CR LF.
    std::string taskStatement() const;
    // What the description box shows once a row is chosen.
    std::string description(int row) const;
};

// The texts of design-texts.txt, read once. Throws std::runtime_error naming
// the file and line where it cannot be read as it should.
const DesignTexts &designTexts();
