// Writes the window of the web page as the page's own markup, at build time,
// from the same route table and design as the desktop window: the title,
// both groups with every button and caption, and the box with the task
// statement, and the stylesheet that puts each at the design's place in the
// design's colour. The browser paints the window before any script has run,
// and without JavaScript the pupil still sees it whole; the page's program
// takes these elements over once it runs.
//   windowmarkup title | window | style | noscript-style

#include "design.h"
#include "routetable.h"

#include <iostream>
#include <string>
#include <string_view>

namespace {

// Without JavaScript the pupil can read the task but choose nothing: the
// buttons are disabled, and this line stands where the route would be.
constexpr std::string_view noChoiceWithoutJavaScript = "Изборът на път има нужда от JavaScript.";
// The line's height, taken from the bottom of the box.
constexpr int noteHeight = 21;

std::string escaped(std::string_view text)
{
    std::string html;
    for (const char c : text) {
        switch (c) {
        case '&': html += "&amp;"; break;
        case '<': html += "&lt;"; break;
        case '>': html += "&gt;"; break;
        case '"': html += "&quot;"; break;
        case '\r': break; // a text area keeps line feeds only
        default: html += c;
        }
    }
    return html;
}

std::string pixels(int twips)
{
    return std::to_string(twips / Design::twipsPerPixel) + "px";
}

std::string cssColour(Design::Rgb colour)
{
    return "rgb(" + std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", "
           + std::to_string(colour.blue) + ")";
}

// The place as the custom properties the page's layout reads, so that a
// layout for another screen can leave them aside.
std::string place(const Design::Twips &twips)
{
    return "--left: " + pixels(twips.left) + "; --top: " + pixels(twips.top) + "; --width: "
           + pixels(twips.width) + "; --height: " + pixels(twips.height) + ";";
}

void rule(std::string_view selector, const std::string &declarations)
{
    std::cout << selector << " { " << declarations << " }\n";
}

std::string groupId(Design::Group group)
{
    return group == Design::Group::Roads ? "Frame1" : "Frame2";
}

void writeStyle()
{
    using namespace Design;
    rule("#tralmira", "--width: " + pixels(clientArea.width) + "; --height: " + pixels(clientArea.height) + ";");
    rule(".window", place(clientArea) + " background-color: " + cssColour(windowColour) + ";");
    rule("#Label1\\(0\\)", place(Label1) + " background-color: " + cssColour(labelColour) + ";");
    rule("#Text1\\(0\\)", place(Text1));
    for (const auto group : {Group::Roads, Group::Sections}) {
        const bool roads = group == Group::Roads;
        const std::string frame = "#" + groupId(group);
        rule(frame, place(roads ? Frame1 : Frame2) + " background-color: "
                        + cssColour(roads ? roadFrameColour : sectionFrameColour) + ";");
        const Twips &button = roads ? Option1 : Option2;
        rule(frame + " > .button", "--left: " + pixels(button.left) + "; --width: " + pixels(button.width)
                                       + "; --height: " + pixels(button.height) + "; background-color: "
                                       + cssColour(roads ? roadButtonColour : sectionButtonColour) + ";");
        // The buttons stand in the markup from the top down.
        int position = 0;
        for (const RowIndex row : rowsFromTheTop(slotOf(group)))
            rule(frame + " > .button:nth-of-type(" + std::to_string(++position) + ")",
                 "--top: " + pixels(atSlot(button, routeAt(row).*slotOf(group)).top) + ";");
    }
}

// Only where the browser runs no script: the box gives its last line to the
// note.
void writeNoScriptStyle()
{
    using Design::Text1;
    const int pixel = Design::twipsPerPixel;
    rule("#Text1\\(0\\)", "--height: " + pixels(Text1.height - (noteHeight - 1) * pixel) + ";");
    rule(".note", place({Text1.left, Text1.top + Text1.height - noteHeight * pixel, Text1.width,
                         noteHeight * pixel}));
}

void writeGroup(Design::Group group)
{
    const bool roads = group == Design::Group::Roads;
    const std::string name = roads ? "Option1" : "Option2";
    // Disabled until the page's program runs, which enables them: without
    // it, a button that could be checked would promise a route that never
    // comes.
    std::cout << "<fieldset class=\"frame\" id=\"" << groupId(group) << "\" disabled>\n<legend>"
              << escaped(roads ? Design::roadFrameCaption : Design::sectionFrameCaption) << "</legend>\n";
    // The group is one stop of the keyboard, entered at its first button
    // in the design's focus order until a choice is made. What a browser
    // restores of a last visit the page's starter clears: the page starts
    // afresh.
    // The buttons get their group's name with the first choice (WebPage):
    // Firefox's Tab passes a named group with nothing checked by, from
    // outside it, and the page's program keeps the stops itself.
    // Each button is named by its caption, and the caption is heard as the
    // button's name only: as text of its own after the button, a screen
    // reader's reading cursor would stop on it once more (Orca in Chromium
    // says "blank" there).
    const RowIndex stop = Design::firstInFocusOrder(group);
    const std::string caption = roads ? "Caption1" : "Caption2";
    for (const RowIndex row : Design::rowsFromTheTop(slotOf(group))) {
        const Route &route = routeAt(row);
        const std::string index = "(" + std::to_string(row) + ")";
        std::cout << "<label class=\"button\"><input type=\"radio\" id=\"" << name << index
                  << "\" data-group=\"" << (roads ? 1 : 2) << "\" data-row=\"" << row << "\" tabindex=\""
                  << (row == stop ? 0 : -1) << "\" aria-labelledby=\"" << caption << index
                  << "\"><span id=\"" << caption << index << "\" aria-hidden=\"true\">"
                  << escaped(roads ? route.roadNumber : route.section) << "</span></label>\n";
    }
    std::cout << "</fieldset>\n";
}

// The window is the page's one landmark, its title the page's heading. The
// document's order is the keyboard's, as the design gives it: the box, the
// road group, the section group; the places on the screen are the design's
// whatever the order.
void writeWindow()
{
    std::cout << "<div id=\"tralmira\">\n<main class=\"window\">\n"
              << "<h1 class=\"label\" id=\"Label1(0)\">" << escaped(Design::labelCaption) << "</h1>\n"
              << "<textarea id=\"Text1(0)\" readonly spellcheck=\"false\" wrap=\"soft\" aria-label=\""
              << escaped(Design::descriptionBoxName) << "\">" << escaped(Design::taskStatement) << "</textarea>\n"
              << "<noscript><p class=\"note\">" << escaped(noChoiceWithoutJavaScript) << "</p></noscript>\n"
              // The box's whole text on paper, which a text area prints only
              // as far as it shows it; never seen on a screen, never heard.
              << "<div class=\"printout\" aria-hidden=\"true\">" << escaped(Design::taskStatement) << "</div>\n";
    writeGroup(Design::Group::Roads);
    writeGroup(Design::Group::Sections);
    // Every new route, for screen readers; never seen. The window's last
    // element: the page paints nothing before it has it.
    std::cout << "<div class=\"announcement\" id=\"tralmira-announcement\" aria-live=\"polite\"></div>\n"
              << "</main>\n</div>\n";
}

} // namespace

int main(int argc, char **argv)
{
    const std::string_view part = argc == 2 ? argv[1] : "";
    if (part == "title")
        std::cout << escaped(Design::windowTitle) << '\n';
    else if (part == "window")
        writeWindow();
    else if (part == "style")
        writeStyle();
    else if (part == "noscript-style")
        writeNoScriptStyle();
    else {
        std::cerr << "usage: windowmarkup title | window | style | noscript-style\n";
        return 2;
    }
}
