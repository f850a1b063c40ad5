#include "windowdesign.h"

namespace WindowDesign {

QRect toPixels(const Twips &twips)
{
    return QRect(twips.left / twipsPerPixel, twips.top / twipsPerPixel,
                 twips.width / twipsPerPixel, twips.height / twipsPerPixel);
}

Twips atSlot(const Twips &button, int slot)
{
    return Twips{button.left, slotHeight * slot, button.width, button.height};
}

QFont font()
{
    QFont font(QStringLiteral("Times New Roman"), 12, QFont::Normal);
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
    font.setStyleHint(QFont::Serif);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

QString windowTitle()
{
    return QStringLiteral("www.verdolina.example Вердолина");
}

QString labelCaption()
{
    return QStringLiteral("Тралмира");
}

QString roadFrameCaption()
{
    return QStringLiteral("Магистрала");
}

QString sectionFrameCaption()
{
    return QStringLiteral("Преминава през градовете");
}

QString taskStatement()
{
    return QStringLiteral(
        "Системата на европейските пътища представлява мрежа, \r\n"
        "покриваща Европа и части от Азия и Африка. Номерирането на \r\n"
        "съставящите я пътищата се координира от Икономическата \r\n"
        "комисия на ООН.\r\n"
        "Да се състави проект, чрез което се осъществяват \r\n"
        "междупредметни връзки География и Информатика.\r\n"
        "Тема на проекта: Тралмира.\r\n"
        "Имената на отделните пътища и градовете от България, през \r\n"
        "които преминават  да се представят като две отделни групи \r\n"
        "радиобутони. Във всяка група имената (номер на път и градове) \r\n"
        "да са подредени азбучно.\r\n"
        "При събитие On-Click в едната група се активира и съответния \r\n"
        "радиобутон от другата група.\r\n");
}

} // namespace WindowDesign
