/*
 * Turns a hand-typed text file into the one DesignTexts object that the tests share. Each line
 * passes through parse, which splits it into a key, bare words and quoted texts, then through
 * take, which checks their number and stores them under the key. read puts the path and line
 * number before whatever either of them throws, and checks the totals at the end. The reading
 * happens inside the first call of designTexts. The two member functions join the stored pieces
 * with CR LF.
 */
#include "designtexts.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

struct Line
{
    std::string key;
    std::vector<std::string> words;  // what stands outside quotes, after the key
    std::vector<std::string> quoted; // the texts, without their quotes
};

Line parse(const std::string &text)
{
    Line line;
    std::string word;
    // The first word of a line becomes its key and the later ones go to words. An empty word is
    // passed over, so repeated spaces add nothing.
    auto endWord = [&] {
        if (word.empty())
            return;
        (line.key.empty() ? line.key : line.words.emplace_back()) = word;
        word.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A quote ends a word even without a space before it. The text runs to the next quote,
        // spaces included, with no escape: road 0 "A 1" gives the key road, the word 0 and the
        // text A 1.
        if (text[i] == '"') {
            endWord();
            const auto close = text.find('"', i + 1);
            if (close == std::string::npos)
                throw std::runtime_error("a text without its closing quote");
            line.quoted.push_back(text.substr(i + 1, close - i - 1));
            i = close;
        } else if (text[i] == ' ') {
            endWord();
        } else {
            word += text[i];
        }
    }
    endWord();
    return line;
}

void need(bool holds, const char *what)
{
    if (!holds)
        throw std::runtime_error(what);
}

void take(DesignTexts &texts, const Line &line)
{
    const std::pair<const char *, std::string DesignTexts::*> single[] = {
        {"title", &DesignTexts::title},
        {"label", &DesignTexts::label},
        {"road-frame", &DesignTexts::roadFrame},
        {"section-frame", &DesignTexts::sectionFrame},
        {"box-name", &DesignTexts::boxName},
        {"header-before", &DesignTexts::headerBefore},
        {"header-after", &DesignTexts::headerAfter},
    };
    for (const auto &[key, member] : single) {
        if (line.key == key) {
            need(line.quoted.size() == 1 && line.words.empty(), "expected one quoted text");
            texts.*member = line.quoted.front();
            return;
        }
    }
    if (line.key == "task") {
        need(line.quoted.size() == 1, "expected one quoted line");
        texts.taskLines.push_back(line.quoted.front());
    } else if (line.key == "road") {
        need(line.words.size() == 3 && line.quoted.size() == 3,
             "expected: road <row> <road slot> <section slot> and three quoted texts");
        // The row typed must equal the number of roads stored so far: the third road line must say
        // 2. description relies on this when it uses a row as an index.
        need(std::stoi(line.words[0]) == static_cast<int>(texts.roads.size()),
             "the roads are to stand in row order, from 0");
        texts.roads.push_back({std::stoi(line.words[1]), std::stoi(line.words[2]), line.quoted[0],
                               line.quoted[1], line.quoted[2]});
    } else if (line.key == "focus") {
        need(line.quoted.empty() && !line.words.empty(), "expected the focus order's stops");
        texts.focusOrder = line.words;
    } else {
        throw std::runtime_error("unknown key " + line.key);
    }
}

DesignTexts read(const std::string &path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    DesignTexts texts;
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        // Skipped lines still count in number, so an error names the line as an editor shows it.
        if (text.empty() || text.front() == '#')
            continue;
        try {
            take(texts, parse(text));
        } catch (const std::exception &error) {
            throw std::runtime_error(path + ":" + std::to_string(number) + ": " + error.what());
        }
    }
    if (texts.roads.size() != 9 || texts.taskLines.size() != 13 || texts.focusOrder.empty())
        throw std::runtime_error(path + ": expected nine roads, thirteen task lines and the focus order");
    return texts;
}

} // namespace

std::string DesignTexts::taskStatement() const
{
    std::string statement;
    for (const std::string &line : taskLines)
        statement += line + "\r\n";
    return statement;
}

std::string DesignTexts::description(int row) const
{
    // A negative row becomes a huge index in the cast, so at() throws std::out_of_range for it as
    // for a row past the end.
    const Road &road = roads.at(static_cast<std::size_t>(row));
    return headerBefore + road.number + headerAfter + "\r\n" + road.fullRoute;
}

const DesignTexts &designTexts()
{
    // If read throws, the object stays unmade and the next call reads the file again.
    static const DesignTexts texts = read(TRALMIRA_DESIGN_TEXTS);
    return texts;
}
