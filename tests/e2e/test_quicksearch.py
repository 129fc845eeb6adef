"""The quick search box and its quick list: typing real keys narrows the main tree and shows
the matches, keys steer and run Show, and the box snaps and comes back where it was hidden."""

from harness import DesktopTestCase, HelperWindow, Image, ids, wait_until

ALPHA_ONE = "E2E Quick Alpha One"
ALPHA_TWO = "E2E Quick Alpha Two"
BETA = "E2E Quick Beta"
BOX_SIZE = (240, 65)
LIST_WIDTH = 359
FUCHSIA = (255, 0, 255)
WM_TIMER = 0x0113


class QuickSearchCase(DesktopTestCase):
    """The box and its list, found and driven from outside."""

    # The program's own windows, found from outside -------------------------------------------

    def box(self):
        found = self.probe.find("TfrmQSearch", "Search Window")
        self.assertEqual(len(found), 1, "one quick search box")
        return f"h:{found[0]}"

    def quick_list(self):
        found = self.probe.find("TfrmQuickList", "Quick List")
        self.assertEqual(len(found), 1, "one quick list")
        return f"h:{found[0]}"

    def child(self, parent, control_id):
        return next(f"h:{c['hwnd']}" for c in self.probe.children(parent) if c["id"] == control_id)

    def search_field(self):
        return self.child(self.box(), ids.kESearch)

    def list_tree(self):
        return self.child(self.quick_list(), ids.kTvQuickList)

    def rect(self, target):
        return self.probe.info(target)["rect"]

    # Steps ---------------------------------------------------------------------------------

    def open_box(self):
        """Opens the box by the View menu's command and waits until typing reaches its field."""
        self.probe.command(ids.kQuickSearch1)
        box = self.box()
        wait_until(lambda: self.probe.is_visible(box), message="the box shown")
        wait_until(lambda: self.probe.foreground() == int(box[2:]), message="the box in front")
        wait_until(lambda: self.probe.focus(box)[1] == ids.kESearch,
                   message="the focus in the search field")
        return box

    def hide_box(self):
        box = self.box()
        if self.probe.is_visible(box):
            self.probe.close_window(box)
            wait_until(lambda: not self.probe.is_visible(box), message="the box hidden")

    def tearDown(self):
        self.hide_box()
        super().tearDown()

    def type(self, text):
        self.desktop.xdotool("type", "--delay", "30", text)

    def listed(self, titles, target=ids.kTvWindows):
        def check():
            branches = self.probe.branches(target)
            return [b.title for b in branches] == titles and branches
        return wait_until(check, message=f"{titles} listed in {target}")



COLOR_BTNFACE = 15
WHITE = (255, 255, 255)


class QuickListShapeTest(QuickSearchCase):
    """The quick list keeps its rounded shape and its white text whatever the button face is:
    High Contrast White makes it the rows' white, and a theme change makes it new while the
    program runs."""

    @classmethod
    def helper_windows(cls):
        return [HelperWindow(ALPHA_ONE, rect=(40, 40, 340, 240)),
                HelperWindow(ALPHA_TWO, rect=(60, 500, 360, 700))]

    def test_white_button_face_leaves_the_text_and_the_corners(self):
        before = self.probe.set_system_colour(COLOR_BTNFACE, WHITE)
        self.addCleanup(self.probe.set_system_colour, COLOR_BTNFACE, before)
        box = self.open_box()
        box_rect = self.rect(box)
        # Where the list will hang above the box, its top-left corner, before it is there.
        empty = Image(self.desktop.screenshot("quicklist_shape_before"))
        self.type("quick alpha")
        wait_until(lambda: self.probe.is_visible(self.quick_list()), message="the list shown")
        self.listed([ALPHA_ONE, ALPHA_TWO], self.list_tree())
        left, top, right, bottom = self.rect(self.quick_list())
        self.assertEqual((left, bottom), (box_rect[0], box_rect[1]), "the list above the box")
        shot = Image(self.desktop.screenshot("quicklist_shape"))
        self.assertEqual(shot.pixel(left, top), empty.pixel(left, top),
                         "the list's corner is cut away, the desktop shows through")
        # The rows' text is white on blue: with the button face as a see-through key it would
        # be holes, and not one white pixel would be left.
        white = sum(1 for y in range(top + 10, bottom - 10) for x in range(left + 10, right - 10)
                    if shot.pixel(x, y) == WHITE)
        self.assertGreater(white, 50, "the rows' text drawn in white")


class QuickSearchTest(QuickSearchCase):
    @classmethod
    def helper_windows(cls):
        return [HelperWindow(ALPHA_ONE, rect=(40, 40, 340, 240)),
                HelperWindow(ALPHA_TWO, rect=(60, 500, 360, 700)),
                HelperWindow(BETA, rect=(900, 60, 1200, 260))]

    def test_typing_lists_the_matches_and_enter_shows_the_chosen_window(self):
        box = self.open_box()
        self.assertEqual(self.probe.text(self.search_field()), "", "the field starts empty")
        self.type("quick alpha")

        wait_until(lambda: self.probe.filter_text() == "quick alpha",
                   message="the search text in the main filter")
        self.listed([ALPHA_ONE, ALPHA_TWO])
        wait_until(lambda: self.probe.is_visible(self.quick_list()), message="the list shown")
        rows = self.listed([ALPHA_ONE, ALPHA_TWO], self.list_tree())
        self.assertEqual([r.selected for r in rows], [True, False], "the first row selected")
        self.assertTrue(all(len(r.lines) == 4 for r in rows), "detail lines copied too")

        # 20 pixels per window plus 26, hanging above the box from its left edge.
        box_rect, list_rect = self.rect(box), self.rect(self.quick_list())
        self.assertEqual(list_rect[2] - list_rect[0], LIST_WIDTH)
        self.assertEqual(list_rect[3] - list_rect[1], 20 * 2 + 26)
        self.assertEqual((list_rect[0], list_rect[3]), (box_rect[0], box_rect[1]))
        self.assertEqual(self.probe.focus(box)[1], ids.kESearch, "the field keeps the focus")

        shot = Image(self.desktop.screenshot("quicksearch_open"))
        self.assertNotEqual(shot.pixel(box_rect[0] + 1, box_rect[1] + 1), FUCHSIA,
                            "the box's corner is see-through")
        red, green, blue = shot.pixel(box_rect[0] + 120, box_rect[1] + 60)
        self.assertGreater(blue, max(red, green) + 60, "the box's panel is blue")

        self.desktop.xdotool("key", "Down")
        wait_until(lambda: self.probe.selected_item().text == ALPHA_TWO,
                   message="Down moves the main tree")
        wait_until(lambda: self.probe.selected_item(self.list_tree()).text == ALPHA_TWO,
                   message="Down moves the list")
        self.desktop.xdotool("key", "Return")
        target = self.helper.hwnd(ALPHA_TWO)
        wait_until(lambda: self.probe.foreground() == target,
                   message="the chosen window in the foreground")
        wait_until(lambda: not self.probe.is_visible(box), message="the box hidden by Enter")
        self.assertFalse(self.probe.is_visible(self.quick_list()), "the list hidden with it")

    def test_erasing_the_text_hides_the_list_and_keeps_the_filter(self):
        box = self.open_box()
        self.type("beta")
        wait_until(lambda: self.probe.filter_text() == "beta", message="all typed")
        rows = self.listed([BETA], self.list_tree())
        self.assertTrue(rows[0].selected)
        list_rect = self.rect(self.quick_list())
        self.assertEqual(list_rect[3] - list_rect[1], 20 + 26)

        self.desktop.xdotool("key", "BackSpace", "BackSpace", "BackSpace", "BackSpace")
        wait_until(lambda: not self.probe.is_visible(self.quick_list()),
                   message="the list hidden")
        self.assertEqual(self.probe.text(self.search_field()), "")
        self.assertEqual(self.probe.filter_text(), "b", "the filter keeps the last text")
        self.assertTrue(self.probe.is_visible(box), "Backspace and an empty field keep the box")

        # No match: an empty list 20 pixels high.
        self.type("zzqq")
        wait_until(lambda: self.probe.filter_text() == "zzqq", message="all typed")
        wait_until(lambda: self.probe.is_visible(self.quick_list()), message="the empty list")
        self.assertEqual(self.probe.tree(self.list_tree()), [])
        list_rect = self.rect(self.quick_list())
        self.assertEqual(list_rect[3] - list_rect[1], 20)

        # Showing it again while visible keeps the text and the place.
        before = self.rect(box)
        self.probe.send_command(ids.kQuickSearch1)
        self.assertEqual(self.probe.text(self.search_field()), "zzqq")
        self.assertEqual(self.rect(box), before)

    def test_snaps_near_the_left_edge_and_reopens_where_it_was_hidden(self):
        box = self.open_box()
        work_left, work_top, work_right, work_bottom = self.probe.work_area()
        width, height = BOX_SIZE
        top = work_top + 300

        cases = [(work_left + 10, work_left), (work_left + 11, work_left + 11),
                 (work_right - width - 10, work_right - width),
                 (work_right - width - 11, work_right - width - 11)]
        for asked, expected in cases:
            self.probe.move_window(box, asked, top)
            self.assertEqual(self.rect(box)[:2], (expected, top), f"moved to {asked}")

        # A real drag by the background, dropped 8 pixels from the left edge.
        self.probe.move_window(box, 200, top)
        grab_x, grab_y = 200 + 100, top + 58
        self.desktop.xdotool("mousemove", str(grab_x), str(grab_y), "mousedown", "1")
        for x in (260, 200, 150, 100 + 8):
            self.desktop.xdotool("mousemove", str(x), str(grab_y))
        self.desktop.xdotool("mouseup", "1")
        wait_until(lambda: self.rect(box)[:2] == (work_left, top),
                   message="the dragged box snapped to the left edge")

        # Hidden by its close cross at (11, top + 20); it comes back there.
        self.probe.move_window(box, work_left + 11, top + 20)
        close_x, close_y = work_left + 11 + 214 + 9, top + 20 + 4 + 9
        self.desktop.xdotool("mousemove", str(close_x), str(close_y), "click", "1")
        wait_until(lambda: not self.probe.is_visible(box), message="the close cross hides it")
        self.open_box()
        self.assertEqual(self.rect(box)[:2], (work_left + 11, top + 20))

        # Hidden on the left edge, it comes back centred across the screen.
        self.probe.move_window(box, work_left, top)
        self.hide_box()
        self.open_box()
        self.assertEqual(self.rect(box)[:2], ((1280 - width) // 2, top))
        self.assertLess(top + height, work_bottom)

    def test_ctrl_shift_q_in_the_main_window_opens_the_box(self):
        self.probe.show_window("main", 5)  # SW_SHOW
        left, top, _, _ = self.rect("main")
        self.desktop.xdotool("mousemove", str(left + 60), str(top + 10), "click", "1")
        wait_until(lambda: self.probe.foreground() == self.probe.main_window(),
                   message="the main window in front")
        self.desktop.xdotool("key", "ctrl+shift+q")
        box = self.box()
        wait_until(lambda: self.probe.is_visible(box), message="the box shown by the shortcut")

    def test_the_go_picture_lights_up_under_the_mouse_and_shows_the_match(self):
        box = self.open_box()
        self.type("quick beta")
        wait_until(lambda: self.probe.filter_text() == "quick beta", message="all typed")
        self.listed([BETA], self.list_tree())
        left, top, _, _ = self.rect(box)
        face = (left + 196 + 3, top + 29 + 10)  # inside the green circle, left of the arrow

        def face_colour():
            return Image(self.desktop.screenshot("quicksearch_go")).pixel(*face)
        normal = face_colour()
        self.desktop.xdotool("mousemove", str(left + 196 + 10), str(top + 29 + 10))
        hover = wait_until(lambda: face_colour() != normal and face_colour(),
                           message="the hover picture")
        self.assertGreater(sum(hover), sum(normal), "the hover picture is lighter")
        self.assertGreater(hover[1], max(hover[0], hover[2]), "and still green")
        self.desktop.xdotool("mousemove", str(left + 100), str(top + 58))
        wait_until(lambda: face_colour() == normal, message="the normal picture again")

        self.desktop.xdotool("mousemove", str(left + 196 + 10), str(top + 29 + 10), "click", "1")
        wait_until(lambda: self.probe.foreground() == self.helper.hwnd(BETA),
                   message="the match in the foreground")
        wait_until(lambda: not self.probe.is_visible(box), message="the box hidden by go")


class QuickListRebuildTest(QuickSearchCase):
    """The main list rebuilt by its timer while the box is open, after a window that sorts first
    has appeared: the quick list shows the new list on the same window, and Down then Enter
    bring forward the highlighted window."""

    REBUILD = ["E2E Rebuild B", "E2E Rebuild C", "E2E Rebuild D"]

    @classmethod
    def helper_windows(cls):
        return [HelperWindow(title, rect=(40 + 60 * i, 40 + 60 * i, 340 + 60 * i, 240 + 60 * i))
                for i, title in enumerate(cls.REBUILD)]

    def test_the_timer_copies_the_list_again_on_the_same_window(self):
        self.open_box()
        self.type("e2e rebuild")
        wait_until(lambda: self.probe.filter_text() == "e2e rebuild", message="all typed")
        self.listed(self.REBUILD, self.list_tree())
        self.desktop.xdotool("key", "Down")
        wait_until(lambda: self.probe.selected_item(self.list_tree()).text == self.REBUILD[1],
                   message="the second row highlighted")

        first = self.desktop.spawn_helper(HelperWindow("E2E Rebuild A", rect=(500, 300, 800, 500)))
        self.addCleanup(first.stop)
        self.probe.post_message("main", WM_TIMER, ids.kTimer1)
        rows = self.listed(["E2E Rebuild A"] + self.REBUILD, self.list_tree())
        self.assertEqual([r.selected for r in rows], [False, False, True, False],
                         "the same window highlighted")
        self.assertEqual(self.probe.selected_item().text, self.REBUILD[1])
        list_rect = self.rect(self.quick_list())
        self.assertEqual(list_rect[3] - list_rect[1], 20 * 4 + 26)

        self.desktop.xdotool("key", "Down")
        wait_until(lambda: self.probe.selected_item(self.list_tree()).text == self.REBUILD[2],
                   message="Down moves the list")
        self.desktop.xdotool("key", "Return")
        target = self.helper.hwnd(self.REBUILD[2])
        wait_until(lambda: self.probe.foreground() == target,
                   message="the highlighted window in the foreground")
