// Prints the route table and the design's texts as JSON, for the web page's
// tests: what they expect of the page comes from the same table and design
// as the page and the desktop window.

#include "design.h"
#include "routetable.h"

#include <iostream>
#include <string_view>

namespace {

void printString(std::string_view text)
{
    std::cout << '"';
    for (const char c : text) {
        if (c == '"' || c == '\\')
            std::cout << '\\' << c;
        else if (c == '\r')
            std::cout << "\\r";
        else if (c == '\n')
            std::cout << "\\n";
        else
            std::cout << c;
    }
    std::cout << '"';
}

} // namespace

int main()
{
    std::cout << "{\"title\": ";
    printString(Design::windowTitle);
    std::cout << ", \"descriptionBoxName\": ";
    printString(Design::descriptionBoxName);
    std::cout << ", \"taskStatement\": ";
    printString(Design::taskStatement);
    std::cout << ", \"routes\": [";
    for (RowIndex row = 0; row < routeCount; ++row) {
        const Route &route = routeAt(row);
        std::cout << (row ? ", " : "") << "{\"roadNumber\": ";
        printString(route.roadNumber);
        std::cout << ", \"section\": ";
        printString(route.section);
        std::cout << ", \"fullRoute\": ";
        printString(route.fullRoute);
        std::cout << ", \"roadSlot\": " << route.roadSlot << ", \"sectionSlot\": " << route.sectionSlot
                  << "}";
    }
    std::cout << "]}\n";
}
