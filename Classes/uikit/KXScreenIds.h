#pragma once
// Every storyboard name, screen identifier and segue name of the app, written once. A screen's
// identifier is its class name; a subsystem registers its screen under the constant here (adding
// one when its screen is new) and opens other screens through these constants, never a literal.
#include <QString>

namespace KXScreenIds {

// Storyboards.
inline const QString kMainStoryboard = QStringLiteral("Main");
inline const QString kMallStoryboard = QStringLiteral("Mall");

// Screens of "Main": the launch and the root tab bar.
inline const QString kStartViewController = QStringLiteral("StartViewController");
inline const QString kHomeTabController = QStringLiteral("HomeTabController");
// The five tabs.
inline const QString kHomeViewController = QStringLiteral("KXHomeViewController");
inline const QString kSquareViewController = QStringLiteral("KXSquareViewController");
inline const QString kCreateViewController = QStringLiteral("KXCreateViewController");
inline const QString kDailyViewController = QStringLiteral("KXDailyViewController");
inline const QString kMeViewController = QStringLiteral("KXMeViewController");
// The older Me screen (the works list's second publish form sits lower under it).
inline const QString kMyViewController = QStringLiteral("MyViewController");
// Screens the jump routes and the create flow open.
inline const QString kH5ViewController = QStringLiteral("H5ViewController");
// The publish-success screen the editor pushes after a publish.
inline const QString kCompletionViewController = QStringLiteral("KXCompletionViewController");
inline const QString kWebViewController = QStringLiteral("KXWebViewController");
inline const QString kGameViewController = QStringLiteral("KXGameViewController");
inline const QString kMessageTableController = QStringLiteral("KXMessageTableController");
inline const QString kTopicDetailController = QStringLiteral("KXTopicDetailController");
inline const QString kCharactersViewController = QStringLiteral("KXCharactersViewController");
inline const QString kSPDIYCharactersViewController = QStringLiteral("KXSPDIYCharactersViewController");
// The character workshop's builders (classic, beauty).
inline const QString kDIYViewController = QStringLiteral("KXDIYViewController");
inline const QString kSPDIYViewController = QStringLiteral("KXSPDIYViewController");
inline const QString kDrawViewController = QStringLiteral("DrawViewController");
// The resource browser the editor's character-part selector shows, and one of its pages.
inline const QString kResContainerController = QStringLiteral("KXResContainerController");
inline const QString kResBrowserCollectionController = QStringLiteral("KXResBrowserCollectionController");
inline const QString kFeedbackViewController = QStringLiteral("KXFeedbackViewController");
inline const QString kSPDIYShopViewController = QStringLiteral("KXSPDIYShopViewController");
// The material shop the editor opens.
inline const QString kShopBaseViewController = QStringLiteral("KXShopBaseViewController");
// Screens the home feeds open (the Home and Square tabs are the two tabs above).
inline const QString kRecommendController = QStringLiteral("KXRecommendController");
// The older item store (opened by no screen of the app).
inline const QString kItemHomeController = QStringLiteral("KXItemHomeController");
inline const QString kSubfieldController = QStringLiteral("KXSubfieldController");
inline const QString kBrowseTableViewController = QStringLiteral("BrowseTableViewController");
inline const QString kRankListController = QStringLiteral("KXRankListController");
inline const QString kCategoryViewController = QStringLiteral("KXCategoryViewController");
inline const QString kDrawTopicTableViewController = QStringLiteral("KXDrawTopicTableViewController");
inline const QString kTopicActivityViewController = QStringLiteral("KXTopicActivityViewController");
inline const QString kTopicComicViewController = QStringLiteral("KXTopicComicViewController");
inline const QString kFavourAuthorViewController = QStringLiteral("KXFavourAuthorViewController");
inline const QString kSerialComicCController = QStringLiteral("KXSerialComicCController");
// Screens discovery opens: the ranking menu and its rankings, the comic ranking grid, the followed
// rankings, the category feed, adding comics to a topic.
inline const QString kRankTableViewController = QStringLiteral("KXRankTableViewController");
inline const QString kComicRankTableController = QStringLiteral("KXComicRankTableController");
inline const QString kUserRankController = QStringLiteral("KXUserRankController");
inline const QString kComicRankController = QStringLiteral("KXComicRankController");
inline const QString kFollowingRankController = QStringLiteral("KXFollowingRankController");
inline const QString kCategoryBroseViewController = QStringLiteral("KXCategoryBroseViewController");
inline const QString kTopicComicCollectionViewController =
    QStringLiteral("KXTopicComicCollectionViewController");
// The older topic page (reached through the segue "TopicDetail" only).
inline const QString kTopicDetailViewController = QStringLiteral("KXTopicDetailViewController");
// Screens the reader opens.
inline const QString kComicGroupViewController = QStringLiteral("KXComicGroupViewController");
// Another user's page (the reader's and the series page's author).
inline const QString kSomeoneViewController = QStringLiteral("SomeoneViewController");
inline const QString kNetCloudViewController = QStringLiteral("KXNetCloudViewController");
// The series screens: the owner's editor, management page, add-and-sort screen, track, new-series form and
// the series list (the series grid is among the screens of the home feeds above).
inline const QString kComicGroupEditViewController = QStringLiteral("KXComicGroupEditViewController");
inline const QString kMyGroupViewController = QStringLiteral("KXMyGroupViewController");
inline const QString kGroupTableViewController = QStringLiteral("GroupTableViewController");
inline const QString kComicPathController = QStringLiteral("KXComicPathController");
inline const QString kNewComicControllerController = QStringLiteral("KXNewComicControllerController");
inline const QString kSerialComicTableController = QStringLiteral("KXSerialComicTableController");

// The personality quiz (presented by the own profile's "AbilityTestSegue") and the wallet pages (the
// gold page and the account page, reached by no screen yet); the task page the account page's
// "AccountToTask" opens.
inline const QString kAbilityTestController = QStringLiteral("KXAbilityTestController");
inline const QString kSegueAbilityTestSegue = QStringLiteral("AbilityTestSegue");
inline const QString kMyGoldViewController = QStringLiteral("KXMyGoldViewController");
inline const QString kMyAccountTableViewController = QStringLiteral("KXMyAccountTableViewController");
inline const QString kMyTaskTableViewController = QStringLiteral("KXMyTaskTableViewController");
inline const QString kSegueAccountToTask = QStringLiteral("AccountToTask");

// Social: the message centre, the follower and following lists (another user's page is above); the
// screens they open of subsystems that arrive later (user search).
inline const QString kMessageListViewController = QStringLiteral("MessageListViewController");
inline const QString kFollowListViewController = QStringLiteral("FollowListViewController");
inline const QString kSearchResultsController = QStringLiteral("KXSearchResultsController");

// Accounts: the older sign-in form's scene (its identifier is the sign-in screen's class name, as
// the storyboard has it), the older e-mail registration, the registration start screen (the older
// form's "LoginToPhoneRegiste"), the settings table and its binding form.
inline const QString kLoginViewControllerScene = QStringLiteral("KXLoginViewController");
inline const QString kRegisterViewController = QStringLiteral("KXRegisterViewController");
inline const QString kStartVCRegistViewController = QStringLiteral("KXStartVCRegistViewController");
inline const QString kSettingViewController = QStringLiteral("SettingViewController");
inline const QString kBindingViewController = QStringLiteral("BindingViewController");

// Screens of "Mall".
inline const QString kMallNavigation = QStringLiteral("MallNavigation");
// The mall's ordering screens: the order form and its result, the delivery addresses and their editor,
// the exchange records and the order detail; and the item detail the order screens open.
inline const QString kMOrderListViewController = QStringLiteral("KXMOrderListViewController");
inline const QString kMallExchangeViewController = QStringLiteral("KXMallExchangeViewController");
inline const QString kAddressManagerController = QStringLiteral("KXAddressManagerController");
inline const QString kAddressEditTableController = QStringLiteral("KXAddressEditTableController");
inline const QString kExchangeRecordController = QStringLiteral("KXExchangeRecordController");
inline const QString kOrderDetailControllerController = QStringLiteral("KXOrderDetailControllerController");
inline const QString kMItemDetailViewController = QStringLiteral("KXMItemDetailViewController");

// Segues of "Mall": the order form opens the addresses and gives way to the order result, the addresses
// open their editor, the result and the records open the order detail.
inline const QString kSegueAddressManagerSegue = QStringLiteral("AddressManagerSegue");
inline const QString kSegueAddressEditSegue = QStringLiteral("AddressEditSegue");
inline const QString kSegueMallExcahngeSecceedSugue = QStringLiteral("MallExcahngeSecceedSugue");
inline const QString kSegueSucceedOrderDetail = QStringLiteral("SucceedOrderDetail");
inline const QString kSegueOrderDetailSegue = QStringLiteral("OrderDetailSegue");

// Segues of "Main".
// The start screen gives way to the root tab bar.
inline const QString kSegueShowMenuScreen = QStringLiteral("showMenuScreen");
// Screens open the comic editor.
inline const QString kSegueDrawSegue = QStringLiteral("DrawSegue");
// The older sign-in form goes on to registration.
inline const QString kSegueLoginToPhoneRegiste = QStringLiteral("LoginToPhoneRegiste");
// A settings table opens its binding form (the bind type travels with it).
inline const QString kSegueBindingSegue = QStringLiteral("BindingSegue");
// The classic character list opens the classic builder.
inline const QString kSegueDIYSegue = QStringLiteral("DIYSegue");
// The Me tab's mail button opens the message centre; a centre row its category's list.
inline const QString kSegueMessageListSegue = QStringLiteral("MessageListSegue");
inline const QString kSegueMessageSegue = QStringLiteral("MessageSegue");
// Any screen opens another user's page (the user id travels with it), the page its followers.
inline const QString kSegueSomeoneSegue = QStringLiteral("SomeoneSegue");
inline const QString kSegueFollowListSegue = QStringLiteral("FollowListSegue");
// The news page, the reader and the user search, as lists open them.
inline const QString kSegueWebViewSegue = QStringLiteral("WebViewSegue");
inline const QString kSegueShowMangaScreen = QStringLiteral("showMangaScreen");
inline const QString kSegueSearchResultsSegue = QStringLiteral("SearchResultsSegue");
// The topic list's way to the older topic page (the topic as sender), and that page's ways to the grid of
// one's comics without a topic and to the editor on the topic.
inline const QString kSegueTopicDetail = QStringLiteral("TopicDetail");
inline const QString kSegueTopicCollectionSegue = QStringLiteral("TopicCollectionSegue");
inline const QString kSegueTopicToDraw = QStringLiteral("TopicToDraw");

} // namespace KXScreenIds
