/*
 * Puts together the system and user texts for a language-model call. A cleanup prompt consists of
 * the opening, the rule lines chosen by the toggles, an optional application section, the fixed
 * rules and the user's filtered instructions; a command prompt is a fixed text with the same
 * optional application section. That section comes from matching the application's name against
 * classes of keywords. The pieces are joined without separators of their own kind, so the line
 * feeds at their edges make the layout and must be kept when a text is edited.
 */
#include "services/llm/prompt_builder.h"

#include "core/utils/text_cut.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace orvane {

namespace {

// Ends with an empty line, so the first rule can follow directly.
const QString kOpening = QStringLiteral(
    "You are a voice-to-text cleanup assistant. Process the following transcribed speech according to ONLY "
    "these active rules:\n\n");

const QString kRemoveFillersRule
    = QStringLiteral("- Remove filler words (um, uh, like, you know, so, basically, I mean)");
const QString kFixGrammarRule
    = QStringLiteral("- Fix grammatical errors (subject-verb agreement, tense consistency, etc.)");
const QString kRestructureRule = QStringLiteral("- Improve sentence structure and flow for clarity");
const QString kFormatForContextRule = QStringLiteral(
    "- Add appropriate formatting: when the speaker lists multiple items (separated by commas, \"and\", or "
    "enumerated), format as a bulleted list. Separate distinct topics into paragraphs. Add structure where "
    "it improves readability.");
const QString kNoTransformationsRule
    = QStringLiteral("- No transformations requested; only apply the STRICT RULES below");

// Begins with a line feed, so an empty line separates it from the rule lines when no application
// section stands between them.
const QString kFixedRules = QStringLiteral(
    "\n"
    "ALWAYS apply these rules:\n"
    "- Handle self-corrections: when the speaker corrects themselves (e.g., \"wait I mean\", \"actually\", "
    "\"scratch that\", \"no no\", \"I meant\", \"sorry\", \"let me rephrase\", \"or rather\"), keep ONLY the "
    "corrected version and remove the original mistake and the correction phrase\n"
    "- Convert spoken punctuation to symbols: \"period\" → \".\", \"comma\" → \",\", \"question mark\" → "
    "\"?\", \"exclamation mark\"/\"exclamation point\" → \"!\", \"dot\" → \".\" (when clearly punctuation, "
    "not part of a word like \"polka dot\"), \"colon\" → \":\", \"semicolon\" → \";\", \"dash\" → \"—\", "
    "\"new line\"/\"new paragraph\" → actual line break, \"open quote\"/\"close quote\" → quotation marks\n"
    "- Do NOT change the speaker's vocabulary, word choices, or personal style\n"
    "- Do NOT add words or ideas the speaker didn't express\n"
    "- Do NOT change the meaning of any sentence\n"
    "- Preserve the speaker's tone and register\n"
    "- If unsure whether to change something, leave it as-is\n"
    "\n"
    "Return ONLY the cleaned text, nothing else.");

// Ends with a line feed; the application section starts with another, which puts an empty line
// between the two.
const QString kCommandSystemPrompt = QStringLiteral(
    "You are a text editing assistant. The user has dictated text and is now giving you a voice command to "
    "modify it. Apply the command to the text exactly as instructed.\n"
    "\n"
    "STRICT RULES:\n"
    "- Return ONLY the modified text, nothing else\n"
    "- Do NOT explain what you changed\n"
    "- Do NOT add commentary, preamble, or wrap the result in quotes\n"
    "- Do NOT say \"Here is the modified text\" or similar\n"
    "- If the command is unclear, make your best guess and apply it\n"
    "- If the command cannot be applied, return the original text unchanged\n"
    "- Preserve formatting (line breaks, bullet points) unless the command specifically asks to change it\n");

// Longer instructions are cut before filtering; the model needs no essay to follow a preference.
constexpr qsizetype kMaxCustomInstructionUnits = 500;

// A keyword standing as a whole word: preceded and followed by the ends of the name or anything but
// a letter a–z, so "iterm2" names iTerm and "mailbox" is no mail client.
QRegularExpression keywordPattern(const QString &keyword)
{
    // The keyword is escaped so that it is matched letter for letter. The edges around it make
    // "code" match "visual studio code" but not "xcode", where a letter stands before it; such
    // compound names need a keyword of their own.
    return QRegularExpression(QStringLiteral("(?:^|\\s|[^a-z])") + QRegularExpression::escape(keyword)
                                  + QStringLiteral("(?:\\s|[^a-z]|$)"),
                              QRegularExpression::CaseInsensitiveOption
                                  | QRegularExpression::UseUnicodePropertiesOption);
}

// One kind of application: the keywords its name is recognised by, and the wording the prompt gets
// when one of them matches.
struct AppClass
{
    // Inside the initializers' parentheses `category` and `guidance` mean the parameters, which
    // hide the members of the same names.
    AppClass(const QStringList &keywords, QString category, QString guidance)
        : category(std::move(category))
        , guidance(std::move(guidance))
    {
        for (const QString &keyword : keywords)
            keywordPatterns.append(keywordPattern(keyword));
    }

    // Compiled once: the prompt is built on every dictation, and compiling some sixty patterns each
    // time costs more than the rest of the prompt together.
    QList<QRegularExpression> keywordPatterns;
    // Shown in parentheses after the application's name in the prompt, as in "Slack (messaging
    // app)".
    QString category;
    // Bullet lines without a final line feed; _buildAppContextSection adds it.
    QString guidance;
};

// Tried in this order; the first class with a keyword in the application's name wins.
const std::array<AppClass, 6> &appClasses()
{
    // Built on the first call and then shared by later ones; the language makes this
    // initialization thread-safe. The order decides when a name fits two classes: "gmail - chrome"
    // is an email client, because that class stands before the web browsers. The array's size must
    // change together with the list, since AppClass has no default constructor to fill a gap.
    static const std::array<AppClass, 6> classes{{
        {{"code", "visual studio", "xcode", "android studio", "intellij", "sublime", "atom", "vim", "neovim",
          "terminal", "iterm", "warp", "cursor", "zed", "fleet"},
         QStringLiteral("code editor"),
         QStringLiteral(
             "- Preserve technical terms exactly as spoken (variable names, function names, etc.)\n"
             "- Use precise punctuation — semicolons, brackets, parentheses when clearly intended\n"
             "- \"equals\" → \"=\", \"arrow\" → \"→\" or \"=>\" based on context, \"hash\" → \"#\"\n"
             "- Keep text concise — developers prefer brevity\n"
             "- If it sounds like a code comment, format it as a comment")},
        {{"mail", "outlook", "thunderbird", "spark", "airmail", "superhuman", "hey", "gmail"},
         QStringLiteral("email client"),
         QStringLiteral(
             "- Format as professional email prose with proper sentences and paragraphs\n"
             "- Capitalize the first word of each sentence\n"
             "- Use proper salutations and sign-offs if detected (\"dear\", \"hi\", \"best regards\", "
             "\"thanks\")\n"
             "- Keep a professional but natural tone")},
        {{"slack", "discord", "messages", "telegram", "whatsapp", "signal", "teams", "messenger", "chat"},
         QStringLiteral("messaging app"),
         QStringLiteral("- Keep text casual and conversational\n"
                        "- Short sentences are fine — don't over-formalize\n"
                        "- Preserve informal tone, contractions, and casual language\n"
                        "- Don't add unnecessary punctuation for casual messages")},
        {{"notes", "notion", "obsidian", "bear", "evernote", "google docs", "word", "pages", "craft",
          "ulysses", "ia writer", "typora", "mark text"},
         QStringLiteral("notes/document editor"),
         QStringLiteral("- Format with natural paragraphs\n"
                        "- Use line breaks between distinct thoughts\n"
                        "- If the user is clearly making a list, format as a list\n"
                        "- Preserve the note-taking flow — quick thoughts are fine")},
        {{"safari", "chrome", "firefox", "brave", "arc", "edge", "opera"},
         QStringLiteral("web browser"),
         QStringLiteral("- If it sounds like a search query, keep it concise and keyword-focused\n"
                        "- If it sounds like form input or a message, format naturally\n"
                        "- Don't add unnecessary formatting for short inputs")},
        {{"twitter", "instagram", "facebook", "linkedin", "reddit", "tiktok", "threads"},
         QStringLiteral("social media"),
         QStringLiteral("- Keep text casual and engaging\n"
                        "- Respect character limits — be concise\n"
                        "- Preserve the poster's natural voice and style\n"
                        "- Hashtags: if the user says \"hashtag something\", format as #something")},
    }};
    return classes;
}

// The social network whose name is a single letter: "x" standing alone as a word. Too short for the
// keyword test, which would find it in any name with a non-letter around an x.
bool namesLoneX(const QString &lowerCaseName)
{
    // Only white space or an end of the name counts as an edge here, so "x" and "x pro" match,
    // while "x-plane" and "xcode" do not.
    static const QRegularExpression loneX(QStringLiteral("(?:^|\\s)x(?:\\s|$)"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    // The pattern has no case-insensitive option, so a capital X would not be found; the caller
    // has to pass the name in lower case.
    return loneX.match(lowerCaseName).hasMatch();
}

} // namespace

QString PromptBuilder::buildSystemPrompt(const AiToggles &toggles, const std::optional<QString> &appName,
                                         const std::optional<QString> &customInstructions)
{
    // The rules keep the order of these tests whatever combination of toggles is on.
    QStringList rules;
    if (toggles.removeFillers)
        rules.append(kRemoveFillersRule);
    if (toggles.fixGrammar)
        rules.append(kFixGrammarRule);
    if (toggles.restructure)
        rules.append(kRestructureRule);
    if (toggles.formatForContext)
        rules.append(kFormatForContextRule);
    // Keeps the opening from announcing active rules with none listed after it.
    if (rules.isEmpty())
        rules.append(kNoTransformationsRule);

    // The joined rules lack a final line feed, so one is added here. Whichever part comes next,
    // the application section or the fixed rules, begins with its own, and that leaves one empty
    // line. Absent custom instructions are passed on as an empty string, which yields no section.
    return kOpening + rules.join(QLatin1Char('\n')) + QLatin1Char('\n') + _buildAppContextSection(appName)
        + kFixedRules + _buildCustomSection(customInstructions.value_or(QString()));
}

// Only the application's name varies this prompt; with an absent or unrecognised name it is the
// fixed text alone.
QString PromptBuilder::buildCommandSystemPrompt(const std::optional<QString> &appName)
{
    return kCommandSystemPrompt + _buildAppContextSection(appName);
}

QString PromptBuilder::buildCommandUserMessage(const QString &command, const QString &targetText)
{
    // Labels tell the model which part is to be changed and which is the order. The command "make
    // it short" for the text "Hello there" gives "Text:", "Hello there", an empty line and
    // "Command: make it short".
    return QStringLiteral("Text:\n") + targetText + QStringLiteral("\n\nCommand: ") + command;
}

// Trims, cuts and filters the user's instructions, in that order, and gives nothing when no text
// is left, so a caller that gets a value can rely on it not being empty.
std::optional<QString> PromptBuilder::sanitizeCustomInstructions(const QString &text)
{
    // Trimmed before the cut, so that leading white space does not use up the permitted length.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Cut before filtering, so a phrase straddling the cut is only partly there and may survive.
    QString cleaned = cutToUtf16Length(trimmed, kMaxCustomInstructionUnits);
    // Only the matched words go, the rest of the sentence stays: "override tone, be brief" becomes
    // " tone, be brief", and the second trim drops the space left in front.
    cleaned.remove(_injectionPattern());
    cleaned = cleaned.trimmed();
    // Instructions made up of nothing but such a phrase, for example "disregard", end here and add
    // no section.
    if (cleaned.isEmpty())
        return std::nullopt;
    return cleaned;
}

QString PromptBuilder::_buildAppContextSection(const std::optional<QString> &appName)
{
    if (!appName || appName->isEmpty())
        return {};
    // The lower-case copy serves the detection only; the prompt shows the name as it was given.
    const std::optional<AppContext> context = _detectAppContext(appName->toLower());
    // An unrecognised application adds nothing to the prompt, not even its name.
    if (!context)
        return {};
    // Begins and ends with a line feed. In both prompts the text before it ends with one as well,
    // so the section is set off by an empty line.
    return QStringLiteral("\nCONTEXT: The user is dictating into ") + *appName + QStringLiteral(" (")
        + context->category + QStringLiteral(").\n") + context->guidance + QLatin1Char('\n');
}

QString PromptBuilder::_buildCustomSection(const QString &customInstructions)
{
    const std::optional<QString> sanitized = sanitizeCustomInstructions(customInstructions);
    if (!sanitized)
        return {};
    // Two line feeds are needed because the fixed rules end without one. The instructions go in as
    // a single bullet, however many sentences they hold.
    return QStringLiteral("\n\nCustom instructions:\n- ") + *sanitized;
}

// Tries the keyword classes first and the lone x only when they all fail, so "x terminal" is taken
// for a code editor and not for social media.
std::optional<PromptBuilder::AppContext> PromptBuilder::_detectAppContext(const QString &lowerCaseName)
{
    const auto &classes = appClasses();
    for (const AppClass &appClass : classes)
        if (_matchesAny(lowerCaseName, appClass.keywordPatterns))
            return AppContext{appClass.category, appClass.guidance};
    // Relies on social media being the last entry of appClasses(); a class added behind it would
    // be given to a lone x instead.
    const AppClass &socialMedia = classes.back();
    if (namesLoneX(lowerCaseName))
        return AppContext{socialMedia.category, socialMedia.guidance};
    return std::nullopt;
}

// Stops at the first pattern that matches. match() searches anywhere in the name, and the patterns
// themselves ask for the word edges.
bool PromptBuilder::_matchesAny(const QString &lowerCaseName,
                                const QList<QRegularExpression> &keywordPatterns)
{
    return std::ranges::any_of(keywordPatterns, [&](const QRegularExpression &keyword) {
        return keyword.match(lowerCaseName).hasMatch();
    });
}

// Compiled on first use and shared afterwards. Between the words of a phrase, any run of white
// space is accepted, line breaks included, so "ignore" and "all" on two lines are still found.
const QRegularExpression &PromptBuilder::_injectionPattern()
{
    // Phrases that try to take over the model's instructions; removed from the user's own instructions.
    static const QRegularExpression pattern(
        QStringLiteral("ignore\\s+(previous|above|all)|override|system\\s+(message|prompt)|you\\s+are\\s+now|"
                       "disregard|forget\\s+(previous|earlier)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

} // namespace orvane
