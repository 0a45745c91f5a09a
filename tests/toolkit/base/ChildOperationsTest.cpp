// Rules of the operations over children of a container that need no window: checks over the tab
// order, setters over the children and remembered states, run over fake children.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "toolkit/base/ZuChildOperations.h"

using namespace zu;
using platform::Component;

namespace {

// Turns names into plain ASCII so that they can be compared with and printed beside ordinary
// literals. Each UTF-16 unit from 0x80 up becomes one "?", so two different accented names could
// look the same; the names in these tests are all ASCII.
std::string Narrow(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// ---- Fake children: plain controls, toolkit controls, data controls, labeled edits, check boxes
// and nested containers, each logging what the operations do to it.

enum class Kind { Plain, Zu, Data, Edit, CheckBox, Box };

// Holds the state of one fake child. It decides nothing by its kind; FakeView turns the kind and
// the flags into the answers the operations ask for.
struct FakeControl : Component {
    FakeControl(Kind kind, std::u16string name, std::vector<std::string>& log)
        : kind(kind), log(log) {
        SetName(std::move(name));
    }
    // Entries have the form "jmeno.SetFocus". The controls of a tree write into one log, so it
    // also keeps the order of calls across different children.
    void Note(const std::string& what) { log.push_back(Narrow(Name()) + "." + what); }

    Kind kind;
    // Only a reference: the log must be built before the control and outlive it.
    std::vector<std::string>& log;
    std::u16string caption;  // the caption for error reports; the name when empty
    // The defaults describe a usable control with nothing to report, so an untouched tree passes
    // all the checks and a test sets only the flags it is about.
    bool enabled = true, readOnly = false, tabStop = true, canFocus = true;
    bool modified = false, valid = true, required = false, checking = false, empty = false;
};

class FakeBox;

// Adapter through which the operations see a FakeControl. It has no state of its own, so views can
// be made anew for each walk and thrown away, and several views of one control agree.
class FakeView : public TZuChildValues {
public:
    explicit FakeView(FakeControl& c) : c(c) {}
    // The control's identity, which outlives the view: remembered lists and error items name the
    // component, not the view that was used to reach it.
    Component* Object() const override { return &c; }
    TZuChildOperations* Container() const override;
    // Either flag alone is enough to refuse the focus, so a disabled control refuses it even with
    // canFocus left true.
    bool CanFocus() const override { return c.canFocus && c.enabled; }
    void SetFocus() override { c.Note("SetFocus"); }
    bool TabStop() const override { return c.tabStop; }
    void SetTabStop(bool v) override { c.tabStop = v; }
    bool Enabled() const override { return c.enabled; }
    // Logs each call, even one that changes nothing, so an empty log proves that no setter ran.
    void SetEnabled(bool v) override {
        c.enabled = v;
        c.Note(v ? "Enable" : "Disable");
    }
    // A nested box counts as a toolkit control too; only Plain does not.
    bool IsZuControl() const override { return c.kind != Kind::Plain; }
    bool ReadOnly() const override { return c.readOnly; }
    void SetReadOnly(bool v) override {
        c.readOnly = v;
        c.Note(v ? "ReadOnly" : "Writable");
    }
    // A labeled edit is a data control as well, but not the other way round, and a check box is
    // neither. The expected lists below rest on this split.
    bool IsDataControl() const override { return c.kind == Kind::Data || c.kind == Kind::Edit; }
    // Answers for any kind, even a check box. The operations must ask IsDataControl first, and the
    // row with the modified check box fails if they do not.
    bool GetModified() const override { return c.modified; }
    void SetValueToEnter() override { c.Note("SetValueToEnter"); }
    void SetEnterToValue() override { c.Note("SetEnterToValue"); }
    std::u16string CaptionForErrorReport() const override {
        return c.caption.empty() ? c.Name() : c.caption;
    }
    bool IsLabeledEdit() const override { return c.kind == Kind::Edit; }
    // This and the next three answers also ignore the kind, so that a data control with required
    // set shows whether IsLabeledEdit was asked before.
    bool Valid() const override { return c.valid; }
    bool RequiredValue() const override { return c.required; }
    bool CheckingValue() const override { return c.checking; }
    bool Empty() const override { return c.empty; }
    void SetEmpty() override { c.Note("SetEmpty"); }
    void ClearEnter() override { c.Note("ClearEnter"); }
    void ClearEnterValue() override { c.Note("ClearEnterValue"); }
    bool IsCheckBox() const override { return c.kind == Kind::CheckBox; }
    void SetUnchecked() override { c.Note("SetUnchecked"); }

private:
    FakeControl& c;
};

// Both a child and a container: the outer box reaches it through a FakeView, and that view hands
// out its operations through Container().
class FakeBox : public FakeControl, public TZuChildOperations {
public:
    FakeBox(std::u16string name, std::vector<std::string>& log)
        : FakeControl(Kind::Box, std::move(name), log) {}
    // Not owned; in a Tree both the box and its children are members.
    std::vector<FakeControl*> children;
    bool formShowing = true;

protected:
    // Depth first, with a box placed before its contents. For the tree below and allLevels the
    // order is jmeno, heslo, souhlas, adresa, ulice, mesto, popis. A nested control can therefore
    // be met twice in one walk: in this flat list, and again if the box before it is asked for its
    // own children.
    TZuChildList ChildrenInTabOrder(bool allLevels) override {
        TZuChildList list;
        for (FakeControl* c : children) {
            list.push_back(std::make_unique<FakeView>(*c));
            // The inner views are moved because the list owns them through unique pointers, which
            // cannot be copied.
            if (auto* box = dynamic_cast<FakeBox*>(c); box && allLevels)
                for (auto& inner : box->ChildrenInTabOrder(true)) list.push_back(std::move(inner));
        }
        return list;
    }
    // Direct children only, so a walk over this list reaches a nested control only through the
    // operations of its box, and meets it once.
    TZuChildList ChildrenInOrder() override {
        TZuChildList list;
        for (FakeControl* c : children) list.push_back(std::make_unique<FakeView>(*c));
        return list;
    }
    // Reads the same field that an outer box sets through FakeView, so a nested box that was
    // disabled as a child also answers as a disabled container. Setting the field triggers
    // nothing; the tests call the save and restore steps themselves.
    bool ContainerEnabled() const override { return enabled; }
    bool ContainerReadOnly() const override { return readOnly; }
    bool ContainerFormShowing() const override { return formShowing; }
};

// Defined only here because the cast needs the complete FakeBox. For a control that is not a box
// it gives null, which marks it as having no children to descend into.
TZuChildOperations* FakeView::Container() const {
    return dynamic_cast<FakeBox*>(&c);
}

// A form's group of fields:
//   panel: jmeno (labeled edit), heslo (labeled edit), souhlas (check box),
//          adresa (nested box: ulice (labeled edit), mesto (data control)), popis (plain)
struct Tree {
    // The children are linked here, once all the members exist. Only jmeno and ulice get a
    // caption, so that error reports show both the caption and the fallback to the name. A Tree
    // must not be copied: the copy's controls would still write to the first tree's log and its
    // boxes point at the first tree's children.
    Tree() {
        panel.children = {&jmeno, &heslo, &souhlas, &adresa, &popis};
        adresa.children = {&ulice, &mesto};
        jmeno.caption = u"Jmeno";
        ulice.caption = u"Ulice";
    }
    // Returns the base type even for a box, so its address can stand in one braced list with the
    // plain fakes. An unknown name throws, so a misspelt one cannot pass unnoticed.
    FakeControl& Named(const std::string& name) {
        for (FakeControl* c : {static_cast<FakeControl*>(&panel), &jmeno, &heslo, &souhlas,
                               static_cast<FakeControl*>(&adresa), &ulice, &mesto, &popis})
            if (Narrow(c->Name()) == name) return *c;
        throw std::runtime_error("no control " + name);
    }
    std::vector<std::string> Names(const std::vector<Component*>& list) {
        std::vector<std::string> names;
        for (Component* c : list) names.push_back(Narrow(c->Name()));
        return names;
    }

    // Must stay the first data member: members are built in order of declaration, and each control
    // below binds a reference to it.
    std::vector<std::string> log;
    FakeBox panel{u"panel", log};
    FakeControl jmeno{Kind::Edit, u"jmeno", log};
    FakeControl heslo{Kind::Edit, u"heslo", log};
    FakeControl souhlas{Kind::CheckBox, u"souhlas", log};
    FakeBox adresa{u"adresa", log};
    FakeControl ulice{Kind::Edit, u"ulice", log};
    FakeControl mesto{Kind::Data, u"mesto", log};
    FakeControl popis{Kind::Plain, u"popis", log};
};

enum class Question { EqualEnter, Valid, Fulfilled };

// Lets one table drive the three checks. The errors pointer may be null, when only the answer is
// wanted.
bool Ask(TZuChildOperations& box, Question q, bool rekurzivne, TZuErrorList* errors) {
    switch (q) {
        case Question::EqualEnter:
            return box.AreAllValuesEqualEnter(rekurzivne, errors);
        case Question::Valid:
            return box.AreAllValuesValid(rekurzivne, errors);
        case Question::Fulfilled:
            return box.AreAllRequiredValuesFulfilled(rekurzivne, errors);
    }
    return false;
}

}  // namespace

TEST(ChildOperations, ChecksOverTheTabOrder) {
    struct Case {
        const char* name;
        Question question;
        bool rekurzivne;
        std::function<void(Tree&)> setup;
        bool result;
        std::vector<std::string> errors;  // captions as reported, with their controls' names
    } cases[] = {
        {"all equal", Question::EqualEnter, true, nullptr, true, {}},
        {"all valid", Question::Valid, true, nullptr, true, {}},
        {"all fulfilled", Question::Fulfilled, true, nullptr, true, {}},
        {"modified data control",
         Question::EqualEnter,
         false,
         [](Tree& t) { t.heslo.modified = true; },
         false,
         {"\"heslo\" heslo"}},
        {"modified check box is no data control",
         Question::EqualEnter,
         false,
         [](Tree& t) { t.souhlas.modified = true; },
         true,
         {}},
        {"invalid edit, caption reported",
         Question::Valid,
         false,
         [](Tree& t) { t.jmeno.valid = false; },
         false,
         {"\"Jmeno\" jmeno"}},
        {"nested container skipped without rekurzivne",
         Question::Valid,
         false,
         [](Tree& t) { t.ulice.valid = false; },
         true,
         {}},
        {"nested control reported twice with rekurzivne",
         Question::Valid,
         true,
         [](Tree& t) { t.ulice.valid = false; },
         false,
         {"\"Ulice\" ulice", "\"Ulice\" ulice"}},
        {"nested container not asked once the result is false",
         Question::Valid,
         true,
         [](Tree& t) {
             // jmeno comes first and makes the result false, so adresa is no longer asked as a
             // container. ulice is then reported once, from the flat list, and not twice as in the
             // row before.
             t.jmeno.valid = false;
             t.ulice.valid = false;
         },
         false,
         {"\"Jmeno\" jmeno", "\"Ulice\" ulice"}},
        {"the walk goes on to the end",
         Question::EqualEnter,
         false,
         [](Tree& t) {
             // The first failure settles the answer but does not end the walk, so both errors are
             // reported, in tab order.
             t.jmeno.modified = true;
             t.heslo.modified = true;
         },
         false,
         {"\"Jmeno\" jmeno", "\"heslo\" heslo"}},
        {"nested data control modified",
         Question::EqualEnter,
         true,
         [](Tree& t) { t.mesto.modified = true; },
         false,
         {"\"mesto\" mesto", "\"mesto\" mesto"}},
        {"required and empty",
         Question::Fulfilled,
         false,
         [](Tree& t) {
             // It takes both flags to fail; the next two rows set one each and pass.
             t.jmeno.required = true;
             t.jmeno.empty = true;
         },
         false,
         {"\"Jmeno\" jmeno"}},
        {"required with a value",
         Question::Fulfilled,
         false,
         [](Tree& t) { t.jmeno.required = true; },
         true,
         {}},
        {"empty but not required",
         Question::Fulfilled,
         false,
         [](Tree& t) { t.heslo.empty = true; },
         true,
         {}},
        {"nested box's own state is not asked",
         Question::Valid,
         false,
         [](Tree& t) { t.adresa.valid = false; },
         true,
         {}},
    };
    for (const Case& c : cases) {
        Tree t;
        // A row without setup holds an empty std::function, and calling that would throw.
        if (c.setup) c.setup(t);
        TZuErrorList errors;
        EXPECT_EQ(Ask(t.panel, c.question, c.rekurzivne, &errors), c.result) << c.name;
        std::vector<std::string> reported;
        // The reported text already has its quotes; the component's name is added to show that the
        // item points at the right control, not only that the caption is right.
        for (const TZuErrorItem& e : errors)
            reported.push_back(Narrow(e.Text) + " " + Narrow(e.Object->Name()));
        EXPECT_EQ(reported, c.errors) << c.name;
        // Without a list the answer is the same.
        EXPECT_EQ(Ask(t.panel, c.question, c.rekurzivne, nullptr), c.result) << c.name;
    }
}

TEST(ChildOperations, AnyComponentQuestions) {
    struct Case {
        const char* name;
        std::function<void(Tree&)> setup;
        // Indexed directly by the bool rek: false takes the first value, true the second.
        bool modified[2], required[2], checking[2];  // without and with rekurzivne
    } cases[] = {
        {"nothing", nullptr, {false, false}, {false, false}, {false, false}},
        {"direct edit",
         [](Tree& t) {
             // The three flags are set together so that one row covers all three questions.
             t.heslo.modified = true;
             t.heslo.required = true;
             t.heslo.checking = true;
         },
         {true, true},
         {true, true},
         {true, true}},
        {"nested edit",
         [](Tree& t) {
             t.ulice.modified = true;
             t.ulice.required = true;
             t.ulice.checking = true;
         },
         {false, true},
         {false, true},
         {false, true}},
        {"data control is no labeled edit",
         [](Tree& t) {
             // mesto is Kind::Data. Required and checking are questions for labeled edits, so its
             // flags have no effect even with rekurzivne.
             t.mesto.required = true;
             t.mesto.checking = true;
         },
         {false, false},
         {false, false},
         {false, false}},
    };
    for (const Case& c : cases)
        for (bool rek : {false, true}) {
            Tree t;
            if (c.setup) c.setup(t);
            EXPECT_EQ(t.panel.IsAnyComponentModified(rek), c.modified[rek]) << c.name << rek;
            EXPECT_EQ(t.panel.IsAnyComponentRequired(rek), c.required[rek]) << c.name << rek;
            EXPECT_EQ(t.panel.IsAnyComponentChecking(rek), c.checking[rek]) << c.name << rek;
        }
}

TEST(ChildOperations, SettersOverTheChildren) {
    struct Case {
        const char* name;
        std::function<void(TZuChildOperations&)> operation;
        // The whole log is compared, so a row also proves that no other child was touched and that
        // the order held. mesto, for one, gets its values copied but is neither emptied nor
        // cleared. popis and adresa do not appear in the enabling rows, although SaveChildStates
        // does disable both.
        std::vector<std::string> log;
    } cases[] = {
        {"value to enter",
         [](TZuChildOperations& b) { b.SetAllValueToEnter(false); },
         {"jmeno.SetValueToEnter", "heslo.SetValueToEnter"}},
        {"value to enter, nested",
         [](TZuChildOperations& b) { b.SetAllValueToEnter(true); },
         {"jmeno.SetValueToEnter", "heslo.SetValueToEnter", "ulice.SetValueToEnter",
          "mesto.SetValueToEnter"}},
        {"enter to value, nested",
         [](TZuChildOperations& b) { b.SetAllEnterToValue(true); },
         {"jmeno.SetEnterToValue", "heslo.SetEnterToValue", "ulice.SetEnterToValue",
          "mesto.SetEnterToValue"}},
        {"as empty",
         [](TZuChildOperations& b) { b.SetAllComponentsAsEmpty(true); },
         {"jmeno.SetEmpty", "heslo.SetEmpty", "ulice.SetEmpty"}},
        {"clear",
         [](TZuChildOperations& b) { b.ClearAllComponents(true); },
         {"jmeno.ClearEnter", "heslo.ClearEnter", "souhlas.SetUnchecked", "ulice.ClearEnter"}},
        {"clear without nested",
         [](TZuChildOperations& b) { b.ClearAllComponents(false); },
         {"jmeno.ClearEnter", "heslo.ClearEnter", "souhlas.SetUnchecked"}},
        {"clear entered values",
         [](TZuChildOperations& b) { b.ClearAllEnterValue(true); },
         {"jmeno.ClearEnterValue", "heslo.ClearEnterValue", "ulice.ClearEnterValue"}},
        // Plain controls have no read-only state; the nested box keeps its own.
        {"read-only",
         [](TZuChildOperations& b) { b.SetAllReadOnly(true, false); },
         {"jmeno.ReadOnly", "heslo.ReadOnly", "souhlas.ReadOnly"}},
        {"read-only, nested",
         [](TZuChildOperations& b) { b.SetAllReadOnly(true, true); },
         {"jmeno.ReadOnly", "heslo.ReadOnly", "souhlas.ReadOnly", "ulice.ReadOnly",
          "mesto.ReadOnly"}},
        {"disabled, nested",
         [](TZuChildOperations& b) { b.SetAllEnabled(false, true); },
         {"jmeno.Disable", "heslo.Disable", "souhlas.Disable", "ulice.Disable", "mesto.Disable"}},
        {"enabled",
         [](TZuChildOperations& b) { b.SetAllEnabled(true, false); },
         {"jmeno.Enable", "heslo.Enable", "souhlas.Enable"}},
    };
    for (const Case& c : cases) {
        Tree t;
        c.operation(t.panel);
        EXPECT_EQ(t.log, c.log) << c.name;
    }
}

TEST(ChildOperations, DisablingRemembersExactlyTheEnabledChildren) {
    Tree t;
    // Disabled before the container is, so it must not be remembered, or the restore would enable
    // a child that was off from the start.
    t.heslo.enabled = false;
    t.panel.enabled = false;
    t.panel.SaveChildStates(TZuChildState::Enabled);
    // Only direct children are remembered: adresa is in the list, but ulice and mesto are not.
    EXPECT_EQ(t.Names(t.panel.SaveStateListEnabled()),
              (std::vector<std::string>{"jmeno", "souhlas", "adresa", "popis"}));
    for (const char* name : {"jmeno", "heslo", "souhlas", "adresa", "popis"})
        EXPECT_FALSE(t.Named(name).enabled) << name;
    // Saving again (the state applied twice) keeps the first list.
    t.panel.SaveChildStates(TZuChildState::Enabled);
    // By now all the children are disabled, so a list built afresh would be empty. Four entries
    // show that the second save did not overwrite the first.
    EXPECT_EQ(t.panel.SaveStateListEnabled().size(), 4u);
    t.panel.enabled = true;
    t.panel.RestoreChildStates(TZuChildState::Enabled);
    for (const char* name : {"jmeno", "souhlas", "adresa", "popis"})
        EXPECT_TRUE(t.Named(name).enabled) << name;
    // Restoring enables the remembered children only, and then empties the list so that the next
    // save can start anew.
    EXPECT_FALSE(t.heslo.enabled);
    EXPECT_TRUE(t.panel.SaveStateListEnabled().empty());
    // The save and restore above logged their own calls; without this the check for an empty log
    // would fail.
    t.log.clear();
    t.panel.RestoreChildStates(TZuChildState::Enabled);  // nothing saved: nothing happens
    EXPECT_TRUE(t.log.empty());
}

TEST(ChildOperations, ReadOnlyRemembersTheWritableToolkitChildren) {
    Tree t;
    // Plays the part heslo has in the test above: already read-only, so neither remembered nor
    // made writable at the end.
    t.souhlas.readOnly = true;
    t.panel.readOnly = true;
    t.panel.SaveChildStates(TZuChildState::ReadOnly);
    // adresa is remembered here although SetAllReadOnly passes over a nested box. popis is left
    // out as it is no toolkit control.
    EXPECT_EQ(t.Names(t.panel.SaveStateListReadOnly()),
              (std::vector<std::string>{"jmeno", "heslo", "adresa"}));
    EXPECT_FALSE(t.popis.readOnly);  // no read-only state of its own
    t.panel.readOnly = false;
    t.panel.RestoreChildStates(TZuChildState::ReadOnly);
    EXPECT_FALSE(t.jmeno.readOnly);
    EXPECT_FALSE(t.adresa.readOnly);
    EXPECT_TRUE(t.souhlas.readOnly);
}

TEST(ChildOperations, ChildStatesSetWhileTheContainerHoldsThem) {
    struct Case {
        const char* name;
        bool containerOff;  // the container is disabled (read-only) while the child is set
        bool value;         // what the child is set to
        bool restored;      // the child's state after the container gives the states back
    } cases[] = {
        // A child enabled meanwhile is remembered, one disabled meanwhile is forgotten.
        {"enabled while disabled", true, true, true},
        {"disabled while disabled", true, false, false},
        {"disabled while enabled", false, false, false},
    };
    for (const Case& c : cases) {
        Tree t;
        // heslo starts disabled and read-only in each row. jmeno starts as the opposite of what it
        // will be set to, so setting it is always a real change.
        t.heslo.enabled = false;
        t.heslo.readOnly = true;
        t.jmeno.enabled = !c.value;
        t.jmeno.readOnly = c.value;
        // In the second row jmeno is still enabled here, so the save remembers and disables it.
        // Setting it to disabled afterwards must drop it from the list, or the restore would
        // enable it again.
        if (c.containerOff) {
            t.panel.enabled = false;
            t.panel.readOnly = true;
            t.panel.SaveChildStates(TZuChildState::Enabled);
            t.panel.SaveChildStates(TZuChildState::ReadOnly);
        }
        FakeView heslo(t.heslo), jmeno(t.jmeno);
        t.panel.SetComponentEnabled(heslo, c.value);
        // Value true means usable, that is enabled and writable, so the read-only side takes the
        // negated value throughout this test.
        t.panel.SetComponentReadOnly(heslo, !c.value);
        t.panel.SetComponentEnabled(jmeno, c.value);
        t.panel.SetComponentReadOnly(jmeno, !c.value);
        // The state is set at once, whatever the container's.
        EXPECT_EQ(t.heslo.enabled, c.value) << c.name;
        EXPECT_EQ(t.jmeno.readOnly, !c.value) << c.name;
        // The container's own state is switched back before the children's are restored, as the
        // flags do not do it by themselves.
        t.panel.enabled = true;
        t.panel.readOnly = false;
        t.panel.RestoreChildStates(TZuChildState::Enabled);
        t.panel.RestoreChildStates(TZuChildState::ReadOnly);
        // In the third row nothing was saved, so the restore must leave both children as they were
        // set.
        for (FakeControl* child : {&t.heslo, &t.jmeno}) {
            EXPECT_EQ(child->enabled, c.restored) << c.name << " " << Narrow(child->Name());
            EXPECT_EQ(child->readOnly, !c.restored) << c.name << " " << Narrow(child->Name());
        }
    }
}

TEST(ChildOperations, TabStopListFollowsTheChildWhateverTheContainer) {
    Tree t;
    FakeView heslo(t.heslo), jmeno(t.jmeno);
    // Both children have tabStop true already, so these calls change only the list. It grows with
    // no save step and with the container enabled.
    t.panel.SetComponentTabStop(heslo, true);
    t.panel.SetComponentTabStop(jmeno, true);
    t.panel.SetComponentTabStop(heslo, true);
    // The list keeps the order of the calls, not the tab order, and the repeated call for heslo
    // adds no second entry.
    EXPECT_EQ(t.Names(t.panel.SaveStateListTabStop()),
              (std::vector<std::string>{"heslo", "jmeno"}));
    // Setting false takes the child out of the list and clears its own flag; jmeno keeps both.
    t.panel.SetComponentTabStop(heslo, false);
    EXPECT_EQ(t.Names(t.panel.SaveStateListTabStop()), (std::vector<std::string>{"jmeno"}));
    EXPECT_FALSE(t.heslo.tabStop);
    EXPECT_TRUE(t.jmeno.tabStop);
}

TEST(ChildOperations, FocusFirstItem) {
    struct Case {
        const char* name;
        std::function<void(Tree&)> setup;
        std::vector<std::string> log;
    } cases[] = {
        {"first control", nullptr, {"jmeno.SetFocus"}},
        {"skips what cannot take the focus",
         [](Tree& t) {
             // The two children are ruled out by different flags, one by being disabled and one by
             // canFocus.
             t.jmeno.enabled = false;
             t.heslo.canFocus = false;
         },
         {"souhlas.SetFocus"}},
        {"into a nested box",
         [](Tree& t) {
             // adresa has to refuse as well, since a box that can take the focus comes before its
             // contents and would get it itself.
             for (FakeControl* c : {&t.jmeno, &t.heslo, &t.souhlas, &t.Named("adresa")})
                 c->canFocus = false;
         },
         {"ulice.SetFocus"}},
        {"form not showing", [](Tree& t) { t.panel.formShowing = false; }, {}},
    };
    for (const Case& c : cases) {
        Tree t;
        if (c.setup) c.setup(t);
        t.panel.FocusFirstItem();
        // Comparing the whole log also proves that the search stops at the first child that can
        // take the focus: a second SetFocus would show.
        EXPECT_EQ(t.log, c.log) << c.name;
    }
}
