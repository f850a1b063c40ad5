#include "webpage.h"

#include <algorithm>

using emscripten::val;

namespace {

std::string pixels(int twips)
{
    return std::to_string(twips / Design::twipsPerPixel) + "px";
}

std::string cssColour(Design::Rgb colour)
{
    return "rgb(" + std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", "
           + std::to_string(colour.blue) + ")";
}

void place(val element, const Design::Twips &twips)
{
    val style = element["style"];
    style.set("left", pixels(twips.left));
    style.set("top", pixels(twips.top));
    style.set("width", pixels(twips.width));
    style.set("height", pixels(twips.height));
}

// The screen reader hears a line break as the pause it is; the live region
// shows nothing, so the form of the break is its only concern.
std::string withLineFeeds(const std::string &text)
{
    std::string lines;
    lines.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at)
        if (!(text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n'))
            lines += text[at];
    return lines;
}

// A group is one stop of the keyboard: only the button it is entered at
// takes the focus from Tab, the others are reached with the arrows.
constexpr int stopTabIndex = 0;
constexpr int arrowsOnlyTabIndex = -1;

} // namespace

WebPage::WebPage()
    : document(val::global("document"))
{
    const auto create = [this](const char *tag) {
        return document.call<val>("createElement", std::string(tag));
    };
    document.set("title", std::string(Design::windowTitle));

    frameOfPage = create("div");
    frameOfPage.set("id", std::string("tralmira"));
    // The window is the page's one landmark, its title the page's heading.
    windowArea = create("main");
    windowArea.set("className", std::string("window"));
    place(windowArea, Design::clientArea);
    windowArea["style"].set("backgroundColor", cssColour(Design::windowColour));
    frameOfPage.call<void>("appendChild", windowArea);

    Label1 = create("h1");
    Label1.set("id", std::string("Label1(0)"));
    Label1.set("className", std::string("label"));
    Label1.set("textContent", std::string(Design::labelCaption));
    place(Label1, Design::Label1);
    Label1["style"].set("backgroundColor", cssColour(Design::labelColour));
    windowArea.call<void>("appendChild", Label1);

    // The document's order is the keyboard's, as the design gives it: the
    // box, then the road group, then the section group; the places on the
    // screen are the design's whatever the order.
    Text1 = create("textarea");
    Text1.set("id", std::string("Text1(0)"));
    Text1.set("readOnly", true);
    Text1.set("spellcheck", false);
    Text1.call<void>("setAttribute", std::string("aria-label"), std::string(Design::descriptionBoxName));
    Text1.call<void>("setAttribute", std::string("wrap"), std::string("soft"));
    place(Text1, Design::Text1);
    windowArea.call<void>("appendChild", Text1);
    setDescriptionText(std::string(Design::taskStatement));

    val Frame1 = createFrame(Design::Frame1, Design::roadFrameColour, Design::roadFrameCaption);
    Frame1.set("id", std::string("Frame1"));
    createGroup(Option1, Frame1, Design::Group::Roads, &Route::roadSlot, &Route::roadNumber,
                Design::Option1, Design::roadButtonColour);
    val Frame2 = createFrame(Design::Frame2, Design::sectionFrameColour, Design::sectionFrameCaption);
    Frame2.set("id", std::string("Frame2"));
    createGroup(Option2, Frame2, Design::Group::Sections, &Route::sectionSlot, &Route::section,
                Design::Option2, Design::sectionButtonColour);
    for (const Route &route : routeTable())
        List1.emplace_back(route.fullRoute);

    announcement = create("div");
    announcement.set("className", std::string("announcement"));
    announcement.call<void>("setAttribute", std::string("aria-live"), std::string("polite"));
    announcement.call<void>("setAttribute", std::string("aria-atomic"), std::string("true"));
    windowArea.call<void>("appendChild", announcement);

    updateTabStops();
    document["body"].call<void>("appendChild", frameOfPage);
    fitToViewport();
    // Read from its start, as the window shows it.
    Text1.call<void>("focus", val::object());
    Text1.call<void>("setSelectionRange", 0, 0);
    Text1.set("scrollTop", 0);
}

void WebPage::Form_Load()
{
    linkedSelection.Form_Load();
}

val WebPage::createFrame(const Design::Twips &place, Design::Rgb colour, std::string_view caption)
{
    val frame = document.call<val>("createElement", std::string("fieldset"));
    frame.set("className", std::string("frame"));
    ::place(frame, place);
    frame["style"].set("backgroundColor", cssColour(colour));
    val legend = document.call<val>("createElement", std::string("legend"));
    legend.set("textContent", std::string(caption));
    frame.call<void>("appendChild", legend);
    windowArea.call<void>("appendChild", frame);
    return frame;
}

// The nine buttons of a group, each at its row's index, made from the top
// down: the screen reader meets them in the order on the screen. Each is a
// radio button inside its label, whose caption alone changes weight.
void WebPage::createGroup(ButtonGroup &group, val frame, Design::Group which, int Route::*slot,
                          std::string_view Route::*caption, const Design::Twips &firstButton,
                          Design::Rgb colour)
{
    const std::string name = which == Design::Group::Roads ? "Option1" : "Option2";
    for (RowIndex row : Design::rowsFromTheTop(slot)) {
        const Route &route = routeAt(row);
        val label = document.call<val>("createElement", std::string("label"));
        label.set("className", std::string("button"));
        place(label, Design::atSlot(firstButton, route.*slot));
        label["style"].set("backgroundColor", cssColour(colour));
        val input = document.call<val>("createElement", std::string("input"));
        input.set("type", std::string("radio"));
        input.set("name", name);
        input.set("id", name + "(" + std::to_string(row) + ")");
        input["dataset"].set("group", which == Design::Group::Roads ? 1 : 2);
        input["dataset"].set("row", row);
        val text = document.call<val>("createElement", std::string("span"));
        text.set("textContent", std::string(route.*caption));
        label.call<void>("appendChild", input);
        label.call<void>("appendChild", text);
        frame.call<void>("appendChild", label);
        group.at(static_cast<std::size_t>(row)) = Button{input, text};
    }
}

WebPage::ButtonGroup &WebPage::buttons(Design::Group group)
{
    return group == Design::Group::Roads ? Option1 : Option2;
}

WebPage::ClickProcedure WebPage::procedureOf(Design::Group group)
{
    return group == Design::Group::Roads ? &LinkedSelection::Option1_Click
                                         : &LinkedSelection::Option2_Click;
}

void WebPage::buttonChecked(Design::Group group, RowIndex row)
{
    runClickProcedure(procedureOf(group), row);
}

// Up and Down move to the neighbouring button of the group and choose it,
// from the first key on, as on the desktop; at the group's top and bottom
// they stay. Left and Right find no button beside a group's one column and
// do nothing, as on the desktop, where a browser of its own would move.
bool WebPage::arrowKey(Design::Group group, RowIndex row, const std::string &key)
{
    if (key == "ArrowLeft" || key == "ArrowRight")
        return true;
    const int step = key == "ArrowDown" ? 1 : key == "ArrowUp" ? -1 : 0;
    if (step == 0)
        return false;
    const int Route::*slot = group == Design::Group::Roads ? &Route::roadSlot : &Route::sectionSlot;
    const int wanted = routeAt(row).*slot + step;
    for (RowIndex neighbour = 0; neighbour < routeCount; ++neighbour) {
        if (routeAt(neighbour).*slot != wanted)
            continue;
        buttons(group).at(static_cast<std::size_t>(neighbour)).input.call<void>("focus");
        select(group, neighbour);
    }
    return true;
}

// The design's order of stops, the box, the road group and the section
// group, kept by the page itself: a browser's own handling of radio groups
// differs (Firefox skips a group whose first button is not a stop). Before
// the box and after the section group, the browser's own Tab leaves the
// page, so that the keyboard is never caught in it.
bool WebPage::tabKey(std::optional<Design::Group> from, bool backwards)
{
    using Design::Group;
    if (!from) {
        if (backwards)
            return false;
        focusStop(Group::Roads);
    } else if (*from == Group::Roads) {
        if (backwards)
            Text1.call<void>("focus");
        else
            focusStop(Group::Sections);
    } else {
        if (!backwards)
            return false;
        focusStop(Group::Roads);
    }
    return true;
}

void WebPage::focusStop(Design::Group group)
{
    const RowIndex row = tabStops.at(group == Design::Group::Roads ? 0 : 1);
    buttons(group).at(static_cast<std::size_t>(row)).input.call<void>("focus");
}

void WebPage::fitToViewport()
{
    const double width = Design::clientArea.width / Design::twipsPerPixel;
    const double height = Design::clientArea.height / Design::twipsPerPixel;
    const double viewport = val::global("window")["innerWidth"].as<double>();
    const double scale = std::min(1.0, viewport / width);
    frameOfPage["style"].set("width", std::to_string(width * scale) + "px");
    frameOfPage["style"].set("height", std::to_string(height * scale) + "px");
    windowArea["style"].set("transform", "scale(" + std::to_string(scale) + ")");
}

// A programmatic check sends the browser no change event, so the group's
// procedure is run here, as the toolkit's selection runs it on the desktop;
// a button already checked runs nothing.
void WebPage::select(Design::Group group, RowIndex row)
{
    val input = buttons(group).at(static_cast<std::size_t>(row)).input;
    if (input["checked"].as<bool>())
        return;
    input.set("checked", true);
    runClickProcedure(procedureOf(group), row);
}

void WebPage::runClickProcedure(ClickProcedure procedure, RowIndex row)
{
    ++clickDepth;
    (linkedSelection.*procedure)(row);
    if (--clickDepth == 0) {
        showDescription();
        updateTabStops();
        announcement.set("textContent", withLineFeeds(exactText));
    }
}

// Each group is entered at its checked button, or before any choice at its
// first button in the design's focus order; its other buttons are reached
// with the arrows only.
void WebPage::updateTabStops()
{
    for (const auto which : {Design::Group::Roads, Design::Group::Sections}) {
        ButtonGroup &group = buttons(which);
        RowIndex stop = Design::firstInFocusOrder(which);
        for (RowIndex row = 0; row < routeCount; ++row)
            if (group.at(static_cast<std::size_t>(row)).input["checked"].as<bool>())
                stop = row;
        tabStops.at(which == Design::Group::Roads ? 0 : 1) = stop;
        for (RowIndex row = 0; row < routeCount; ++row)
            group.at(static_cast<std::size_t>(row))
                .input.set("tabIndex", row != stop ? arrowsOnlyTabIndex : stopTabIndex);
    }
}

std::string WebPage::roadCaption(RowIndex row) const
{
    return Option1.at(static_cast<std::size_t>(row)).caption["textContent"].as<std::string>();
}

void WebPage::setRoadBold(RowIndex row, bool bold)
{
    Option1.at(static_cast<std::size_t>(row)).caption["style"].set("fontWeight",
                                                                    std::string(bold ? "bold" : "normal"));
}

void WebPage::setSectionBold(RowIndex row, bool bold)
{
    Option2.at(static_cast<std::size_t>(row)).caption["style"].set("fontWeight",
                                                                    std::string(bold ? "bold" : "normal"));
}

void WebPage::selectRoad(RowIndex row)
{
    select(Design::Group::Roads, row);
}

void WebPage::selectSection(RowIndex row)
{
    select(Design::Group::Sections, row);
}

std::string WebPage::descriptionText() const
{
    return exactText;
}

// While a choice runs, the text is kept and shown once the outermost click
// procedure returns: a choice writes it four times.
void WebPage::setDescriptionText(const std::string &text)
{
    exactText = text;
    if (clickDepth == 0)
        showDescription();
}

void WebPage::showDescription()
{
    Text1.set("value", exactText);
    Text1.set("scrollTop", 0);
}

std::string WebPage::fullRoute(RowIndex row) const
{
    return List1.at(static_cast<std::size_t>(row));
}
