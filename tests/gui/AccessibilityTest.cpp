// The window under any theme, font and screen: native combo boxes whose
// options fit, captions that keep their contrast and have room for their
// text, buttons that are not squashed, and every control within reach.
#include "GuiTest.h"

#include "model/Catalogue.h"
#include "ui/Ids.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/gauge.h>
#include <wx/hyperlink.h>
#include <wx/listbox.h>
#include <wx/scrolwin.h>
#include <wx/stattext.h>

#include <gtk/gtk.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>

namespace {

// WCAG 2 relative luminance and contrast ratio.
double Luminance(const guchar* rgb)
{
    double sum = 0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int c = 0; c < 3; ++c) {
        const double v = rgb[c] / 255.0;
        sum += weights[c] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
}

double Contrast(double a, double b)
{
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// What the X server shows of a top-level window, read back.
class Capture {
public:
    explicit Capture(wxWindow* top)
    {
        m_top = top->GetHandle();
        GdkWindow* window = gtk_widget_get_window(m_top);
        m_pixbuf =
            gdk_pixbuf_get_from_window(window, 0, 0, gdk_window_get_width(window), gdk_window_get_height(window));
    }
    ~Capture()
    {
        if (m_pixbuf)
            g_object_unref(m_pixbuf);
    }
    bool ok() const { return m_pixbuf != nullptr; }

    struct Measure {
        double background = 0; // luminance of the commonest colour
        double contrast = 1;   // of the pixel that stands out most from it
    };
    // The area a widget covers, in the top-level window.
    Measure Of(GtkWidget* widget) const
    {
        int x = 0, y = 0;
        gtk_widget_translate_coordinates(widget, m_top, 0, 0, &x, &y);
        const int scale = gdk_pixbuf_get_width(m_pixbuf) / std::max(1, gtk_widget_get_allocated_width(m_top));
        const int width = gtk_widget_get_allocated_width(widget), height = gtk_widget_get_allocated_height(widget);
        const int channels = gdk_pixbuf_get_n_channels(m_pixbuf), stride = gdk_pixbuf_get_rowstride(m_pixbuf);
        const guchar* pixels = gdk_pixbuf_get_pixels(m_pixbuf);
        std::map<std::uint32_t, int> counts;
        std::vector<double> luminances;
        const int left = std::max(0, x * scale), top = std::max(0, y * scale);
        const int right = std::min(gdk_pixbuf_get_width(m_pixbuf), (x + width) * scale);
        const int bottom = std::min(gdk_pixbuf_get_height(m_pixbuf), (y + height) * scale);
        for (int row = top; row < bottom; ++row)
            for (int column = left; column < right; ++column) {
                const guchar* p = pixels + row * stride + column * channels;
                ++counts[(p[0] << 16) | (p[1] << 8) | p[2]];
                luminances.push_back(Luminance(p));
            }
        Measure measure;
        if (counts.empty())
            return measure;
        std::uint32_t common = 0;
        int most = 0;
        for (const auto& [colour, count] : counts)
            if (count > most) {
                most = count;
                common = colour;
            }
        const guchar rgb[3] = {guchar(common >> 16), guchar(common >> 8), guchar(common)};
        measure.background = Luminance(rgb);
        for (double l : luminances)
            measure.contrast = std::max(measure.contrast, Contrast(l, measure.background));
        return measure;
    }

private:
    GtkWidget* m_top = nullptr;
    GdkPixbuf* m_pixbuf = nullptr;
};

// Switches GTK's theme and font for one test, and back.
class GtkLook {
public:
    ~GtkLook()
    {
        GtkSettings* settings = gtk_settings_get_default();
        if (m_darkChanged)
            g_object_set(settings, "gtk-application-prefer-dark-theme", FALSE, nullptr);
        if (!m_font.empty())
            g_object_set(settings, "gtk-font-name", m_font.c_str(), nullptr);
        if (m_dpi)
            g_object_set(settings, "gtk-xft-dpi", *m_dpi, nullptr);
    }
    void Dark() const
    {
        m_darkChanged = true;
        g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);
    }
    void Font(const char* font)
    {
        gchar* old = nullptr;
        g_object_get(gtk_settings_get_default(), "gtk-font-name", &old, nullptr);
        m_font = old ? old : "Sans 10";
        g_free(old);
        g_object_set(gtk_settings_get_default(), "gtk-font-name", font, nullptr);
    }
    // Text drawn at `dotsPerInch`, as on a screen of that resolution without
    // a scale factor.
    void Resolution(int dotsPerInch)
    {
        int old = 0;
        g_object_get(gtk_settings_get_default(), "gtk-xft-dpi", &old, nullptr);
        m_dpi = old;
        g_object_set(gtk_settings_get_default(), "gtk-xft-dpi", dotsPerInch * 1024, nullptr);
    }

private:
    mutable bool m_darkChanged = false;
    std::string m_font;
    std::optional<int> m_dpi;
};

// The caption part of a control: a label, or the label inside a check box
// or a link.
GtkWidget* CaptionWidget(wxWindow* control)
{
    GtkWidget* widget = control->GetHandle();
    if (GTK_IS_BIN(widget) && gtk_bin_get_child(GTK_BIN(widget)))
        return gtk_bin_get_child(GTK_BIN(widget));
    return widget;
}

class LookTest : public gui::WindowTest {
protected:
    // Runs `check` on a window made under the usual desktop font, then on
    // one made under a large one.
    void UnderTheUsualAndALargeFont(const std::function<void()>& check)
    {
        for (const char* font : {"", "Sans 15"}) {
            SCOPED_TRACE(font);
            GtkLook look;
            if (*font)
                look.Font(font);
            MakeWindow();
            check();
            DestroyWindow();
        }
    }
};

} // namespace

TEST_F(LookTest, SettingChoicesAreNativeComboBoxesWhoseOptionsFit)
{
    MakeWindow();
    for (int k = 0; k < vela::SettingCatalogue::kCount; ++k) {
        SCOPED_TRACE(k);
        wxWindow* control = m_window->FindWindow(ID_SETTING_BASE + k);
        auto* choice = dynamic_cast<wxChoice*>(control);
        ASSERT_NE(choice, nullptr) << "not a drop-down list";
        ASSERT_TRUE(GTK_IS_COMBO_BOX(choice->GetHandle())) << "not GTK's native combo box";
        EXPECT_EQ(choice->GetSize().x, 80);
        // The option on show is drawn by the combo box's cell view.
        GtkWidget* shown = gtk_bin_get_child(GTK_BIN(choice->GetHandle()));
        ASSERT_TRUE(GTK_IS_CELL_VIEW(shown));
        GtkAllocation textArea{};
        gtk_widget_get_allocation(shown, &textArea);
        int widest = 0;
        for (unsigned option = 0; option < choice->GetCount(); ++option) {
            wxString text = choice->GetString(option);
            text.Trim();
            widest = std::max(widest, choice->GetTextExtent(text).x);
        }
        EXPECT_GE(textArea.width, widest) << "the option text is cut";
    }
}

namespace {

// The room a drop-down list's text view asks for: minimum and natural width,
// then height.
std::array<int, 4> TextViewRequest(GtkWidget* view)
{
    gtk_widget_queue_resize(view); // nothing cached
    std::array<int, 4> request{};
    gtk_widget_get_preferred_width(view, &request[0], &request[1]);
    gtk_widget_get_preferred_height(view, &request[2], &request[3]);
    return request;
}

} // namespace

// The lists measure their options once, when the window is made, and keep
// the size: their text view must ask for the room GTK finds when it measures
// every option itself. A list too narrow for its widest option (text of a
// screen of three times the usual resolution) must keep GTK's own request
// whole, whose small minimum lets GTK shorten the text to fit.
TEST_F(LookTest, DropDownListsAskForTheRoomTheirOptionsNeed)
{
    struct Look {
        const char* what;
        const char* font;
        int dotsPerInch;
        bool allFit;
    };
    for (const Look& look : {Look{"usual", "", 0, true}, Look{"large font", "Sans 15", 0, true},
                             Look{"three times the resolution", "", 288, false}}) {
        SCOPED_TRACE(look.what);
        GtkLook gtkLook;
        if (*look.font)
            gtkLook.Font(look.font);
        if (look.dotsPerInch)
            gtkLook.Resolution(look.dotsPerInch);
        MakeWindow();
        std::vector<wxChoice*> lists{probe().effect()};
        for (int k = 0; k < vela::SettingCatalogue::kCount; ++k)
            lists.push_back(probe().setting(k));
        int tooNarrow = 0;
        for (wxChoice* list : lists) {
            SCOPED_TRACE(list->GetString(0));
            GtkWidget* view = gtk_bin_get_child(GTK_BIN(list->GetHandle()));
            ASSERT_TRUE(GTK_IS_CELL_VIEW(view));
            const std::array<int, 4> kept = TextViewRequest(view);

            GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(list->GetHandle()));
            for (GList* cell = cells; cell; cell = cell->next)
                gtk_cell_renderer_set_fixed_size(static_cast<GtkCellRenderer*>(cell->data), -1, -1);
            g_list_free(cells);
            gtk_cell_view_set_fit_model(GTK_CELL_VIEW(view), TRUE);
            const std::array<int, 4> measured = TextViewRequest(view);
            ASSERT_GT(measured[1], 0);
            int needed = 0;
            gtk_widget_get_preferred_width(list->GetHandle(), nullptr, &needed);
            if (needed > list->GetSize().x) {
                ++tooNarrow;
                EXPECT_EQ(kept, measured) << "minimum and natural width, then height";
            } else {
                EXPECT_EQ(kept[0], measured[1]) << "the whole widest option, at least";
                EXPECT_EQ(kept[1], measured[1]) << "natural width";
                EXPECT_EQ(kept[2], measured[2]) << "minimum height";
                EXPECT_EQ(kept[3], measured[3]) << "natural height";
            }
        }
        if (look.allFit)
            EXPECT_EQ(tooNarrow, 0);
        else
            EXPECT_GT(tooNarrow, 0) << "no list too narrow: the case is not checked";
        DestroyWindow();
    }
}

struct ThemeCase {
    const char* what;
    bool dark;
};
inline void PrintTo(const ThemeCase& c, std::ostream* out)
{
    *out << c.what;
}

class CaptionContrast : public gui::WindowTest, public ::testing::WithParamInterface<ThemeCase> {};

TEST_P(CaptionContrast, EveryCaptionOnTheWhiteBackgroundKeepsItsContrast)
{
    GtkLook look;
    if (GetParam().dark)
        look.Dark();
    MakeWindow();
    // The connection label is empty at start; give it its usual text.
    for (wxWindow* child : probe().window()->GetChildren())
        if (auto* label = dynamic_cast<wxStaticText*>(child))
            if (label->GetLabel().empty())
                label->SetLabel("Disconnected");
    m_window->Raise();
    m_window->Refresh();
    m_window->Update();
    gui::Pump(300);

    Capture capture(m_window);
    ASSERT_TRUE(capture.ok());
    if (GetParam().dark) {
        // The theme took effect: the list, drawn by the theme, is dark.
        EXPECT_LT(capture.Of(CaptionWidget(probe().list())).background, 0.2);
    }
    int measured = 0;
    for (wxWindow* child : m_window->FindWindow(ID_CONNECT)->GetParent()->GetChildren()) {
        const bool caption = dynamic_cast<wxStaticText*>(child) || dynamic_cast<wxCheckBox*>(child) ||
                             dynamic_cast<wxHyperlinkCtrl*>(child);
        if (!caption || !child->IsShown() || child->GetLabel().Strip(wxString::both).empty())
            continue;
        SCOPED_TRACE(child->GetLabel());
        const Capture::Measure m = capture.Of(CaptionWidget(child));
        EXPECT_GT(m.background, 0.9) << "the caption sits on the white background";
        EXPECT_GE(m.contrast, 4.5);
        ++measured;
    }
    EXPECT_GE(measured, 26); // 22 captions, the connection label, 2 check boxes, the link
}

INSTANTIATE_TEST_SUITE_P(Themes, CaptionContrast, ::testing::Values(ThemeCase{"Light", false}, ThemeCase{"Dark", true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(LookTest, ButtonsKeepRoomForTheirTextWithALargeFont)
{
    UnderTheUsualAndALargeFont([&] {
        for (wxWindow* child : m_window->FindWindow(ID_CONNECT)->GetParent()->GetChildren())
            if (auto* button = dynamic_cast<wxButton*>(child)) {
                SCOPED_TRACE(button->GetLabel());
                // What GTK needs to draw the text whole.
                GtkRequisition needed{};
                gtk_widget_get_preferred_size(button->GetHandle(), &needed, nullptr);
                EXPECT_GE(button->GetSize().x, needed.width);
                EXPECT_GE(button->GetSize().y, needed.height);
            }
    });
}

TEST_F(LookTest, EveryCaptionHasRoomForItsText)
{
    UnderTheUsualAndALargeFont([&] {
        gui::Pump(50);
        int checked = 0;
        for (wxWindow* child : m_window->FindWindow(ID_CONNECT)->GetParent()->GetChildren()) {
            auto* caption = dynamic_cast<wxStaticText*>(child);
            if (!caption || caption->GetLabel().empty())
                continue;
            SCOPED_TRACE(caption->GetLabel());
            // What GTK needs to draw the text on one line, in the font it has.
            GtkRequisition needed{};
            gtk_widget_get_preferred_size(caption->GetHandle(), nullptr, &needed);
            GtkAllocation given{};
            gtk_widget_get_allocation(caption->GetHandle(), &given);
            EXPECT_GE(given.width, needed.width);
            EXPECT_GE(given.height, needed.height);
            ++checked;
        }
        EXPECT_EQ(checked, 22);
    });
}

// Every control lies on the screen's work area, at once or once the window
// has scrolled to it. The scaled run (GDK_SCALE=2 on a 1920x1080 screen, from
// CTest) sets VELA_EXPECT_SMALL_SCREEN so that the check cannot pass for want
// of a small screen.
TEST_F(LookTest, EveryControlCanBeReachedOnTheScreen)
{
    MakeWindow();
    probe().progress()->Show();
    gui::Pump(100);
    const wxRect workArea = wxDisplay(m_window).GetClientArea();
    if (std::getenv("VELA_EXPECT_SMALL_SCREEN")) {
        ASSERT_TRUE(workArea.width < MainWindow::kSize.x || workArea.height < MainWindow::kSize.y)
            << "the screen is " << workArea.width << "x" << workArea.height;
    }
    EXPECT_TRUE(workArea.Contains(m_window->GetScreenRect()))
        << "window " << m_window->GetScreenRect().width << "x" << m_window->GetScreenRect().height;

    wxWindow* content = m_window->FindWindow(ID_CONNECT)->GetParent();
    auto* scrolled = dynamic_cast<wxScrolledWindow*>(content);
    int checked = 0;
    for (wxWindow* child : content->GetChildren()) {
        if (!child->IsShown())
            continue;
        SCOPED_TRACE(child->GetClassInfo()->GetClassName() + wxString(" ") + child->GetLabel());
        if (scrolled) {
            // Scroll so that the control's top left comes to the area's top left.
            int unitX = 1, unitY = 1;
            scrolled->GetScrollPixelsPerUnit(&unitX, &unitY);
            const wxPoint at = scrolled->CalcUnscrolledPosition(child->GetPosition());
            scrolled->Scroll(at.x / std::max(1, unitX), at.y / std::max(1, unitY));
            gui::Pump(10);
        }
        const wxRect rect = child->GetScreenRect();
        const wxRect visible = content->GetScreenRect();
        EXPECT_TRUE(visible.Contains(rect)) << "outside the window's visible area";
        EXPECT_TRUE(workArea.Contains(rect)) << "outside the screen's work area";
        ++checked;
    }
    EXPECT_GE(checked, 50);
}
