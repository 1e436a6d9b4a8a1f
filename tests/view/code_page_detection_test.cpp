// Finding a guide's code page from its text: guides of ordinary text in
// several languages, each written in its own DOS code page, and English
// guides full of box drawing that must stay in 437.
#include "view/code_page_detection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/guide_builder.h"
#include "support/temp_file.h"

namespace {

using R = GuideBuilder;

// `utf8` in code page `number`; the test's own text must fit it.
std::string In(int number, const std::string& utf8) {
    const CodePage* page = FindCodePage(number);
    EXPECT_NE(page, nullptr) << number;
    std::string bytes;
    char32_t bad = 0;
    EXPECT_TRUE(Utf8ToCodePageExactly(*page, utf8, &bytes, &bad)) << number << ": U+" << std::hex << static_cast<u32>(bad);
    return bytes;
}

struct LanguageGuide {
    const char* language;
    int page;  // the code page it is written in, and the one to be found
    const char* title;
    const char* menu;
    std::vector<std::string> choices;
    std::vector<std::string> lines;
};

// A guide as guides are: a title, a menu, a list of choices and pages of
// text, all in code page `g.page`.
Bytes Build(const LanguageGuide& g) {
    GuideBuilder b;
    b.Title(In(g.page, g.title)).Credit(0, In(g.page, "(c) 1993"));
    std::vector<R::Choice> menu;
    std::vector<R::Choice> list;
    for (std::size_t k = 0; k < g.choices.size(); ++k) {
        menu.push_back({In(g.page, g.choices[k]), R::Ref(static_cast<int>(2 + k))});
        list.push_back({In(g.page, g.choices[k]), R::Ref(static_cast<int>(2 + k))});
    }
    b.AddMenu(In(g.page, g.menu), menu);
    b.AddShort(list);
    std::vector<std::string> lines;
    for (const std::string& line : g.lines) lines.push_back(In(g.page, line));
    for (std::size_t k = 0; k < g.choices.size(); ++k) b.AddLong(lines, {{In(g.page, g.choices[0]), R::Ref(1)}});
    b.ChainInOrder();
    return b.Build();
}

int Detect(const Bytes& bytes) {
    TempDir dir;
    const std::string path = dir.Write("guide.ng", bytes);
    GuideFile guide{};
    EXPECT_TRUE(OpenGuideFile(path.c_str(), &guide));
    EXPECT_TRUE(LoadGuideHeader(guide));
    const int number = DetectGuideCodePage(guide).number;
    CloseGuide(guide);
    return number;
}

const LanguageGuide kGuides[] = {
    {"English", 437, "Memory functions", "Memory",
     {"Allocating a block", "Freeing a block", "Changing its size"},
     {"The function returns a pointer to the allocated block of memory, or a null",
      "pointer when the request cannot be satisfied. The caller must release the",
      "block with free() when it is no longer needed. See also: calloc, realloc."}},
    {"English with a few accents", 437, "Caf\u00e9 r\u00e9sum\u00e9 tools", "Tools",
     {"The na\u00efve way", "Another pass"},
     {"A r\u00e9sum\u00e9 of the fa\u00e7ade: the na\u00efve method is the first one tried,",
      "then the cooperative one; \u00bd of the time the caf\u00e9 is closed."}},
    {"German", 437, "Speicherverwaltung", "Speicher",
     {"Block anfordern", "Block freigeben", "Gr\u00f6\u00dfe \u00e4ndern"},
     {"Die Funktion gibt einen Zeiger auf den reservierten Speicherblock zur\u00fcck oder",
      "einen Nullzeiger, wenn die Anforderung nicht erf\u00fcllt werden kann. Der Aufrufer",
      "mu\u00df den Block mit free() freigeben, sobald er nicht mehr ben\u00f6tigt wird. Gr\u00f6\u00dfe",
      "des Blocks in Abs\u00e4tzen; \u00dcbergabe der Parameter in den Registern. F\u00fcr \u00e4ltere",
      "Versionen gilt: \u00c4nderungen der Gr\u00f6\u00dfe sind nur m\u00f6glich, wenn dahinter freier",
      "Speicher liegt. Siehe auch: Schl\u00fcsselw\u00f6rter, Fehlermeldungen, \u00dcberl\u00e4ufe."}},
    {"French", 437, "Gestion de la m\u00e9moire", "M\u00e9moire",
     {"R\u00e9server un bloc", "Lib\u00e9rer un bloc", "Changer sa taille"},
     {"La fonction renvoie un pointeur vers le bloc de m\u00e9moire allou\u00e9, ou un pointeur",
      "nul lorsque la requ\u00eate ne peut \u00eatre satisfaite. L'appelant doit lib\u00e9rer le bloc",
      "avec free() d\u00e8s qu'il n'en a plus besoin. Les param\u00e8tres sont pass\u00e9s dans les",
      "registres; voir \u00e9galement les fonctions de gestion des fichiers. O\u00f9 se trouve",
      "l'\u00e9l\u00e9ment? Tr\u00e8s souvent \u00e0 la fin de la liste: c'est l\u00e0 qu'on l'ajoute. Gar\u00e7on,",
      "un caf\u00e9! Les caract\u00e8res accentu\u00e9s: \u00e9 \u00e8 \u00ea \u00e0 \u00e2 \u00e7 \u00f4 \u00fb \u00f9 \u00ef \u00eb."}},
    {"Russian", 866, "Распределение памяти", "Память",
     {"Выделить блок", "Освободить блок", "Изменить размер"},
     {"Функция возвращает указатель на выделенный блок памяти или нулевой указатель,",
      "если запрос не может быть выполнен. Вызывающая программа должна освободить",
      "блок функцией free(), когда он больше не нужен. Параметры передаются в",
      "регистрах; смотрите также функции работы с файлами. Прерывание 21h, функция",
      "48h: выделить память. При входе AH содержит 48h, а BX число параграфов."}},
    {"Russian in capitals", 866, "СПРАВОЧНИК ПРОГРАММИСТА", "ФАЙЛЫ",
     {"ОТКРЫТЬ ФАЙЛ", "ЗАКРЫТЬ ФАЙЛ", "ЧТЕНИЕ И ЗАПИСЬ"},
     {"ОТКРЫТЬ ФАЙЛ: функция 3Dh", "Открывает файл и возвращает его номер."}},
    {"Polish", 852, "Zarz\u0105dzanie pami\u0119ci\u0105", "Pami\u0119\u0107",
     {"Przydziel blok", "Zwolnij blok", "Zmie\u0144 rozmiar"},
     {"Funkcja zwraca wska\u017anik do przydzielonego bloku pami\u0119ci albo wska\u017anik pusty,",
      "gdy \u017c\u0105danie nie mo\u017ce zosta\u0107 spe\u0142nione. Wywo\u0142uj\u0105cy musi zwolni\u0107 blok funkcj\u0105",
      "free(), gdy nie jest ju\u017c potrzebny. Parametry s\u0105 przekazywane w rejestrach;",
      "zobacz tak\u017ce funkcje obs\u0142ugi plik\u00f3w. \u0179r\u00f3d\u0142o b\u0142\u0119du, \u0142a\u0144cuch znak\u00f3w."}},
    {"Czech", 852, "Spr\u00e1va pam\u011bti", "Pam\u011b\u0165",
     {"P\u0159id\u011blit blok", "Uvolnit blok"},
     {"Funkce vrac\u00ed ukazatel na p\u0159id\u011blen\u00fd blok pam\u011bti nebo nulov\u00fd ukazatel, pokud",
      "po\u017eadavek nelze splnit. Volaj\u00edc\u00ed mus\u00ed blok uvolnit funkc\u00ed free(), jakmile ho",
      "u\u017e nepot\u0159ebuje. P\u0159\u00edli\u0161 \u017elu\u0165ou\u010dk\u00fd k\u016f\u0148 \u00fap\u011bl \u010f\u00e1belsk\u00e9 \u00f3dy."}},
    {"Greek", 737, "Διαχείριση μνήμης", "Μνήμη",
     {"Δέσμευση", "Αποδέσμευση"},
     {"Η συνάρτηση επιστρέφει δείκτη στο μπλοκ μνήμης που δεσμεύτηκε, ή μηδενικό",
      "δείκτη όταν το αίτημα δεν μπορεί να ικανοποιηθεί. Ο καλών πρέπει να",
      "αποδεσμεύσει το μπλοκ με τη free() όταν δεν το χρειάζεται πια."}},
    {"Hebrew", 862, "ניהול זיכרון", "זיכרון",
     {"הקצאה", "שחרור"},
     {"הפונקציה מחזירה מצביע לגוש הזיכרון שהוקצה, או מצביע ריק כאשר לא ניתן",
      "למלא את הבקשה. על הקורא לשחרר את הגוש בעזרת free() כאשר אין בו צורך."}},
};

TEST(CodePageDetection, FindsTheCodePageOfOrdinaryTextInEachLanguage) {
    for (const LanguageGuide& g : kGuides) EXPECT_EQ(Detect(Build(g)), g.page) << g.language;
}

// Tables and frames as English guides draw them, with the pieces right
// beside words too ("│Name│"), shades, blocks and arrows.
const std::vector<std::string> kBoxes[] = {
    {"╔════════════════════════════════════════╗",
     "║  Register      │  Meaning               ║",
     "╟────────────────┼────────────────────────╢",
     "║  AX            │  accumulator           ║",
     "║  BX            │  base                  ║",
     "╚════════════════╧════════════════════════╝"},
    {"┌──────┬──────┐ ░░░▒▒▒▓▓▓███ ▀▄▌▐",
     "│Name  │Value │ ╒═╤═╕ ╓─╥─╖ ╞═╪═╡ ╟─╫─╢",
     "├──────┼──────┤ ╘═╧═╛ ╙─╨─╜",
     "│Offset│Size  │ ■ ∙ · √ ° ± ≥ ≤ ÷ ≈",
     "└──────┴──────┘ ◄ ► ▲ ▼ ☺"},
    {"╒══════╤═══════╕", "│Flag╞═╡Meaning│", "╞══════╪═══════╡", "│CF╟─╢Carry   │", "╘══════╧═══════╛",
     "Press ◄ or ► to move; the café menu ☺"},
    // Joints glued to words, which other code pages read as letters.
    {"flag╞═╡meaning", "carry╞═╡set", "zero╞═╡clear"},
};

TEST(CodePageDetection, AnEnglishGuideFullOfBoxDrawingStays437) {
    for (const std::vector<std::string>& box : kBoxes) {
        GuideBuilder b;
        b.Title("Register tables");
        std::vector<std::string> lines;
        for (int copy = 0; copy < 20; ++copy)
            for (const std::string& line : box) lines.push_back(In(437, line));
        b.AddShort({{In(437, box[0]), R::Ref(1)}, {In(437, box[1]), R::Ref(1)}});
        for (int page = 0; page < 5; ++page) b.AddLong(lines);
        EXPECT_EQ(Detect(b.Build()), 437) << box[1];
    }
}

TEST(CodePageDetection, TextThatTellsNothingIs437) {
    EXPECT_EQ(DetectTextCodePage("").number, 437);
    EXPECT_EQ(DetectTextCodePage("Plain ASCII text only.\n").number, 437);
    // A few bytes from 0x80 on are not evidence enough for another code page.
    EXPECT_EQ(DetectTextCodePage(In(866, "Это")).number, 437);
    GuideBuilder empty;
    EXPECT_EQ(Detect(empty.Build()), 437);
    EXPECT_EQ(Detect(empty.TruncateTo(100).Build()), 437);
}

// Each byte from 0x80 on of `bytes` as a "^C" code with its two hex digits.
std::string AsCodes(const std::string& bytes) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string coded;
    for (char c : bytes) {
        const u8 b = static_cast<u8>(c);
        if (b < 0x80) coded += c;
        else coded += std::string("^C") + kHex[b >> 4] + kHex[b & 15];
    }
    return coded;
}

TEST(CodePageDetection, ReadsTheLinesAfterEmptyOnesAndTheLettersOfCodes) {
    // Thousands of empty lines before the text, a line with nothing from
    // 0x80 on among it, and the letters written as "^C" codes: what the
    // lines show is what counts.
    const LanguageGuide& russian = kGuides[4];
    std::vector<std::string> lines(5000, "");
    lines.push_back("Plain ASCII between.");
    for (const std::string& line : russian.lines) lines.push_back(AsCodes(In(866, line)));
    GuideBuilder b;
    b.AddLong(lines);
    EXPECT_EQ(Detect(b.Build()), 866);
}

TEST(CodePageDetection, LooksAtTheStartOfALargeGuideOnly) {
    // 300,000 bytes of empty entries before the Russian text: past what the
    // detection reads, so it finds nothing there.
    const LanguageGuide& russian = kGuides[4];
    GuideBuilder b;
    for (int k = 0; k < 300000 / 26; ++k) b.AddRaw(5, {});
    std::vector<std::string> lines;
    for (const std::string& line : russian.lines) lines.push_back(In(866, line));
    b.AddLong(lines);
    EXPECT_EQ(Detect(b.Build()), 437);
    // The same text near the start is found.
    GuideBuilder near;
    for (int k = 0; k < 100; ++k) near.AddRaw(5, {});
    near.AddLong(lines);
    EXPECT_EQ(Detect(near.Build()), 866);
}

}  // namespace
